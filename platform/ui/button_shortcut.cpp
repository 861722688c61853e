/*
 * Each update looks for a fresh press among the keys, the pad buttons and the binding, in that
 * order, then checks that the Button beside it could be tapped now. Only when the layout, the hit
 * test and the frame's claim all agree does the click go through the UI system.
 */
#include "platform/ui/button_shortcut.h"

#include <SDL_gamecontroller.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bolt::ui {

bool ButtonShortcut::pressedNow() const {
  const auto* in = engine().service<input::Input>();
  if (!in) return false;
  for (const std::string& k : keys)
    if (in->keyDown(k)) return true;
  for (const std::string& name : padButtons) {
    const int b = SDL_GameControllerGetButtonFromString(name.c_str());
    // SDL returns a negative value for a name it doesn't know; the remaining names are still
    // tried.
    if (b < 0) {
      engine().log().print("{}: unknown gamepad button \"{}\" in its shortcut", object().path(), name);
      continue;
    }
    if (in->gamepadButtonDown(b)) return true;
  }
  return !binding.empty() && in->hasButton(binding) && in->buttonDown(binding);
}

void ButtonShortcut::update() {
  if (!pressedNow()) return;
  auto* ui = engine().service<UiSystem>();
  auto* button = object().get<Button>();
  auto* rect = object().get<RectTransform>();
  if (!ui || !button || !rect || !button->acceptsPointer() || ui->focusedField()) return;
  // Only what a tap could press now: the topmost dialog's button, not the one under it.
  ui->layout(ui->screenSize());
  const Rect r = rect->screenRect();
  if (r.w <= 0 || r.h <= 0) return;
  // A rectangle at 100, 200 sized 80 x 40 is probed at 140, 220.
  if (ui->widgetAt(Vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f)) != button) return;
  // Asked last, so a button that failed a check above makes no claim on this frame.
  if (!ui->claimShortcut(engine().time().frameCount)) return;
  (void)ui->click(*button);
}

void ButtonShortcut::reflect() {
  Registry::get()
      .type<ButtonShortcut>("ButtonShortcut")
      .field("keys", &ButtonShortcut::keys)
      .field("padButtons", &ButtonShortcut::padButtons)
      .field("binding", &ButtonShortcut::binding);
}

}  // namespace bolt::ui
