/*
 * Turns pointer events on three on-screen widgets into virtual axes and buttons of the input
 * service. Each widget keeps in `pointer_` the id of the pointer that claimed it, -1 when free,
 * and ignores the others until that one lifts or the widget is disabled. The stick writes its axes
 * as events arrive, while the pad gathers drags and writes once per update. Disabling drops the
 * claim and puts back what the widget held.
 */
#include "platform/kits/touch/touch_kit.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"

namespace bolt::kits::touch {

namespace {

input::Input* inputOf(const Component& c) { return c.engine().service<input::Input>(); }

}  // namespace

// Joystick.

void TouchJoystick::set(Vec2 v) {
  // Stored value, axes and knob change together here; an axis switched off is left unwritten.
  value_ = v;
  if (input::Input* in = inputOf(*this)) {
    if (useHorizontal) in->setVirtualAxis(horizontalAxis, v.x);
    if (useVertical) in->setVirtualAxis(verticalAxis, v.y);
  }
  // The y flip made while dragging is undone for the knob: (0, 1) with `range` 100 puts it at (0,
  // -100).
  if (Object* knob = handle.get())
    if (auto* rt = knob->get<ui::RectTransform>()) rt->anchoredPosition = Vec2(v.x, -v.y) * range;
}

void TouchJoystick::pointerDown(const ui::PointerInfo& p) {
  if (pointer_ >= 0) return;  // one finger steers
  pointer_ = p.id;
  // The id and centre must be set before the drag call below, which checks the one and measures
  // from the other.
  centre_ = ui::pointIn(p.place.rect, Vec2(0.5f));
  pointerDrag(p);
}

void TouchJoystick::pointerDrag(const ui::PointerInfo& p) {
  if (p.id != pointer_ || range <= 0) return;
  // Screen pixels back to canvas units, then y flipped: up on the screen is forwards.
  Vec2 v = (p.position - centre_) / (p.place.scale * range);
  v.y = -v.y;
  // Zeroed before the length limit, so that movement along an unused axis does not shrink the one
  // in use.
  if (!useHorizontal) v.x = 0;
  if (!useVertical) v.y = 0;
  // With `range` 100 and scale 2, a finger 300 pixels right and 400 up gives (1.5, 2), length 2.5,
  // cut to (0.6, 0.8).
  if (const float len = std::sqrt(v.x * v.x + v.y * v.y); len > 1) v /= len;
  set(v);
}

void TouchJoystick::pointerUp(const ui::PointerInfo& p) {
  if (p.id != pointer_) return;
  pointer_ = -1;
  set(Vec2(0));
}

void TouchJoystick::onDisable() {
  // A stick at rest writes nothing, so disabling it does not overwrite the axes with 0.
  if (pointer_ < 0 && value_ == Vec2(0)) return;
  pointer_ = -1;
  set(Vec2(0));
}

void TouchJoystick::reflect() {
  Registry::get()
      .type<TouchJoystick>("TouchJoystick")
      .base<ui::Widget>()
      .field("horizontalAxis", &TouchJoystick::horizontalAxis)
      .field("verticalAxis", &TouchJoystick::verticalAxis)
      .field("useHorizontal", &TouchJoystick::useHorizontal)
      .field("useVertical", &TouchJoystick::useVertical)
      .field("range", &TouchJoystick::range)
      .field("handle", &TouchJoystick::handle);
}

// Button.

void TouchButton::pointerDown(const ui::PointerInfo& p) {
  if (pointer_ >= 0) return;
  pointer_ = p.id;
  if (input::Input* in = inputOf(*this)) in->pressVirtualButton(buttonName);
}

void TouchButton::pointerUp(const ui::PointerInfo& p) {
  if (p.id != pointer_) return;
  pointer_ = -1;
  if (input::Input* in = inputOf(*this)) in->releaseVirtualButton(buttonName);
}

void TouchButton::onDisable() {
  // Only a held button is released, which keeps one release to each press.
  if (pointer_ < 0) return;
  pointer_ = -1;
  if (input::Input* in = inputOf(*this)) in->releaseVirtualButton(buttonName);
}

void TouchButton::reflect() {
  Registry::get().type<TouchButton>("TouchButton").base<ui::Widget>().field("buttonName", &TouchButton::buttonName);
}

// Track pad.

void TouchPad::pointerDown(const ui::PointerInfo& p) {
  // A released pointer (the mouse, id 0) is out reaching for buttons: dragging it over the pad
  // must not turn the view it was released to stop turning.
  if (const input::Input* in = inputOf(*this); p.id == 0 && in && !in->mouseFeedsBindings()) return;
  if (pointer_ < 0) pointer_ = p.id;
}

void TouchPad::pointerDrag(const ui::PointerInfo& p) {
  // Summed, because several drags may arrive between two updates.
  if (p.id == pointer_) pending_ += p.delta;
}

void TouchPad::pointerUp(const ui::PointerInfo& p) {
  if (p.id == pointer_) pointer_ = -1;
}

void TouchPad::update() {
  // Real time: the view still turns smoothly while the game is paused.
  const float dt = engine().time().unscaledDeltaTime;
  // The share depends on elapsed time, not on frame count: `dt` equal to `smoothing` closes about
  // 63% of the gap, whether in one frame or in two halves.
  const float follow = smoothing > 0 ? 1 - std::exp(-dt / smoothing) : 1;
  smoothed_ += (pending_ - smoothed_) * follow;
  pending_ = Vec2(0);
  // The exponential follow only nears zero, so the tail is cut off.
  if (std::abs(smoothed_.x) < 1e-4f && std::abs(smoothed_.y) < 1e-4f) smoothed_ = Vec2(0);
  if (input::Input* in = inputOf(*this)) {
    in->setVirtualAxis(horizontalAxis, smoothed_.x * sensitivity);
    in->setVirtualAxis(verticalAxis, -smoothed_.y * sensitivity);
  }
}

void TouchPad::onDisable() {
  // Also drops drag not yet applied, so no leftover turn shows when the pad is enabled again.
  pointer_ = -1;
  pending_ = smoothed_ = Vec2(0);
  if (input::Input* in = inputOf(*this)) {
    in->setVirtualAxis(horizontalAxis, 0);
    in->setVirtualAxis(verticalAxis, 0);
  }
}

void TouchPad::reflect() {
  Registry::get()
      .type<TouchPad>("TouchPad")
      .base<ui::Widget>()
      .field("horizontalAxis", &TouchPad::horizontalAxis)
      .field("verticalAxis", &TouchPad::verticalAxis)
      .field("sensitivity", &TouchPad::sensitivity)
      .field("smoothing", &TouchPad::smoothing);
}

void registerTouchTypes() {
  ui::Widget::reflect();
  TouchJoystick::reflect();
  TouchButton::reflect();
  TouchPad::reflect();
}

}  // namespace bolt::kits::touch
