#include "app/input_and_ui.h"

#include <SDL.h>

#include <memory>

#include "app/window_focus.h"
#include "platform/input/input.h"
#include "platform/kits/combat/pointer_capture.h"
#include "platform/render/window.h"
#include "platform/ui/ui_system.h"

namespace bolt::app {

namespace {

/// Keeps the input layer listening to the window for as long as the engine lives.
struct WindowInputLink {
  render::Subscription events;
};

}  // namespace

input::Bindings playerBindings(Log& log) {
  if (auto dir = input::defaultConfigDir(); !dir.empty()) return input::loadOrCreateBindings(dir, log);
  log.print("input: no settings folder (set XDG_CONFIG_HOME or HOME); using the default key bindings");
  return input::Bindings::defaults();
}

void installInputAndUi(Engine& engine, input::Bindings bindings) {
  input::Input& in = input::install(engine, std::make_shared<input::Input>(std::move(bindings)));
  if (auto* window = engine.service<render::Window>()) {
    in.setViewSize(Vec2(static_cast<float>(window->pixelWidth()), static_cast<float>(window->pixelHeight())));
    auto link = std::make_shared<WindowInputLink>();
    link->events = window->addEventListener([&in](const SDL_Event& e) { in.handleEvent(e); });
    engine.setService<WindowInputLink>(std::move(link));
    // SDL turns text input on with the video; it stays off until a field is focused (on a
    // phone it is what brings the on-screen keyboard up).
    SDL_StopTextInput();
    in.enableGamepads(engine.log());
  }
  installWindowFocus(engine);
  ui::install(engine);
  kits::combat::installPointerCapture(engine);  // reads the input and the UI, so after both
}

}  // namespace bolt::app
