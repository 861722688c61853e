#pragma once
// The window side of start-up: which renderer a run gets, and the real-time main loop.
#include <string>

#include "app/options.h"
#include "platform/core/engine.h"

namespace bolt::app {

/// Opens the window and its GL renderer when the run wants one (no --headless, a display in
/// DISPLAY or WAYLAND_DISPLAY), else installs the null renderer. The window becomes the first
/// system, so its events are pumped before anything reads input. Returns whether a window
/// opened; when one was wanted and could not be had, the reason is logged and the run goes on
/// headless. Call right after making the engine, before any other presentation service.
bool installPresentation(Engine& engine, const Options& options);

/// The windowed main loop: frames of real elapsed time (clamped by Time's maximum) until the
/// window is closed, or, with --screenshot, until --after seconds have passed, then the PNG is
/// written. Returns the exit code: 0, or 1 when the screenshot could not be written.
int runWindowLoop(Engine& engine, const Options& options);

}  // namespace bolt::app
