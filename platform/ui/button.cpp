/*
 * Turns pointer events into clicks and shows the press as a tint or a scale. A pointer is held
 * from pointerDown until its own pointerUp, and a release inside runs click; prepare and
 * visualScale then read pressedNow to pick the look.
 */
#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bolt::ui {

double Button::now() const { return engine().time().unscaledTime; }

Graphic* Button::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return object().get<Graphic>();
}

bool Button::pressedNow() const { return (heldBy_ >= 0 && holdInside_) || now() < tapUntil_; }

// With the clock at 10.0 and pressSeconds at 0.1, the press stays visible until 10.1, though the
// pointer is already up.
void Button::click() {
  // Real time, so a paused game (time scale 0) still sees its buttons react.
  tapUntil_ = now() + static_cast<double>(pressSeconds);
  ++clicks;
  invokeCalls(onClick, object(), "on-click");
  // The loop runs over a copy, since a listener may call addListener and reallocate the vector
  // under it.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l();
}

Vec2 Button::visualScale() const {
  return transition == "scale" && pressedNow() && interactable ? Vec2(pressedScale) : Vec2(1);
}

void Button::prepare(const WidgetPlace&) {
  Graphic* g = target();
  // When the target changes, the former graphic gets its white tint back; otherwise it would keep
  // the last pressed or disabled colour.
  if (Graphic* old = tinted_.get(); old && old != g) old->setTint(Color(1));
  tinted_ = g;
  if (!g) return;
  if (transition != "tint") {
    g->setTint(Color(1));
    return;
  }
  g->setTint(!interactable ? disabledColor : pressedNow() ? pressedColor : normalColor);
}

void Button::pointerDown(const PointerInfo& p) {
  heldBy_ = p.id;
  holdInside_ = true;
}

void Button::pointerDrag(const PointerInfo& p) {
  // Other pointers are ignored, so a second finger can't alter the hold.
  if (p.id == heldBy_) holdInside_ = p.inside;
}

void Button::pointerUp(const PointerInfo& p) {
  if (p.id != heldBy_) return;
  heldBy_ = -1;
  holdInside_ = false;
  // A press that slides off the button and is released elsewhere is no click.
  if (p.inside && acceptsPointer()) click();
}

void Button::onDisable() {
  // Forgetting the pointer means a release that arrives after disabling no longer matches and
  // doesn't click.
  heldBy_ = -1;
  holdInside_ = false;
  if (Graphic* g = tinted_.get()) g->setTint(Color(1));
}

void Button::reflect() {
  UiCall::reflect();
  Registry::get()
      .type<Button>("Button")
      .base<Widget>()
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("transition", &Button::transition)
      .field("targetGraphic", &Button::targetGraphic)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("pressedScale", &Button::pressedScale)
      .field("pressSeconds", &Button::pressSeconds)
      .op("SetInteractable", &Button::setInteractable)
      .op("Click", &Button::click);
}

}  // namespace bolt::ui
