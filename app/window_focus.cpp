/*
 * Translates the window's focus events into engine calls, through a listener whose subscription
 * the engine itself keeps.
 */
#include "app/window_focus.h"

#include <SDL.h>

#include <memory>

#include "platform/render/window.h"

namespace bolt::app {

namespace {

/// Keeps the focus feed subscribed to the window's events.
struct WindowFocusFeed {
  render::Subscription events;
};

}  // namespace

void installWindowFocus(Engine& engine) {
  auto* window = engine.service<render::Window>();
  if (!window) return;
  auto feed = std::make_shared<WindowFocusFeed>();
  feed->events = window->addEventListener([&engine](const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.setWindowFocused(false);
    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.setWindowFocused(true);
  });
  // Stored as a service so the subscription outlives this call; the listener holds the engine by
  // reference, so it must not outlast the engine.
  engine.setService<WindowFocusFeed>(std::move(feed));
}

}  // namespace bolt::app
