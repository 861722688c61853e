#pragma once
// The window side of start-up: which renderer a run gets, and the real-time main loop.
#include <memory>
#include <string>

#include "app/options.h"
#include "platform/core/engine.h"

namespace bolt::render {
class Renderer;
class Window;
}  // namespace bolt::render

namespace bolt::app {

/// A window and the GL renderer drawing into it; both null for a headless run.
struct Presentation {
  std::shared_ptr<render::Window> window;
  std::shared_ptr<render::Renderer> renderer;
};

/// Opens the window and its GL renderer when the run wants one (no --headless, a display in
/// DISPLAY or WAYLAND_DISPLAY). When one was wanted and could not be had, the reason is
/// logged and the run goes on headless (installGameServices then installs the null renderer).
Presentation openPresentation(const Options& options, Log& log);

/// The windowed main loop: frames of real elapsed time (clamped by Time's maximum) until the
/// window is closed, or, with --screenshot, until --after seconds have passed, then the PNG is
/// written. Returns the exit code: 0, or 1 when the screenshot could not be written.
int runWindowLoop(Engine& engine, const Options& options);

}  // namespace bolt::app
