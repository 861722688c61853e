/*
 * Decides whether a run gets a window and renderer, then drives the engine in real time.
 * `openPresentation` yields either both parts or neither, and `runWindowLoop` looks the two up
 * again as engine services, so they must be installed in between.
 */
#include "app/windowed.h"

#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "platform/render/gl_renderer.h"
#include "platform/render/window.h"

namespace bolt::app {

namespace {

bool hasDisplay() {
  // A variable that is set but empty counts as no display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

// Without vsync (a virtual display) a frame never starts sooner than this after the last.
constexpr double kMinFrameSeconds = 1.0 / 240.0;

}  // namespace

Presentation openPresentation(const Options& options, Log& log) {
  if (options.headless || !hasDisplay()) return {};
  auto window = render::Window::open();
  if (!window) {
    log.print("render: no window ({}); running headless", window.error());
    return {};
  }
  // Shared because the renderer and the returned presentation both take the window.
  std::shared_ptr<render::Window> shared = std::move(*window);
  auto renderer = render::GlRenderer::create(shared);
  if (!renderer) {
    log.print("render: no GL renderer ({}); running headless", renderer.error());
    return {};
  }
  return {shared, std::move(*renderer)};
}

int runWindowLoop(Engine& engine, const Options& options) {
  auto* window = engine.service<render::Window>();
  auto* renderer = engine.service<render::Renderer>();
  if (!window || !renderer) return 2;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const uint64_t start = SDL_GetPerformanceCounter();
  // The first delta is therefore close to zero and goes through the delay below.
  uint64_t last = start;
  long frames = 0;
  while (!window->closeRequested()) {
    uint64_t now = SDL_GetPerformanceCounter();
    double delta = static_cast<double>(now - last) / frequency;
    if (delta < kMinFrameSeconds) {
      // The cast drops the fraction and the added 1 covers it: 1 ms after the last frame about
      // 3.17 ms remain, so the delay is 4 ms.
      SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - delta) * 1000.0) + 1);
      now = SDL_GetPerformanceCounter();
      delta = static_cast<double>(now - last) / frequency;
    }
    // Taken after the delay, so the time slept is part of this frame's delta.
    last = now;
    engine.frame(static_cast<float>(delta));
    ++frames;
    // Tested after the frame, so an `after` of 0 still runs one frame before the screenshot.
    if (options.screenshot && static_cast<double>(now - start) / frequency >= options.after) break;
  }
  const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
  // A screenshot run is a tool: its caller reads the frame time where it reads the result.
  if (frames > 0)
    engine.log().write(options.screenshot ? LogLevel::Warning : LogLevel::Info,
                       fmt::format("render: {} frames in {:.2f} s, {:.2f} ms a frame", frames, seconds,
                                   seconds * 1000.0 / static_cast<double>(frames)));
  if (!options.screenshot) return 0;
  // Closing the window early also leads here, so the picture is still written.
  if (auto r = renderer->screenshot(*options.screenshot); !r) {
    std::cerr << "boltcity: --screenshot: " << r.error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace bolt::app
