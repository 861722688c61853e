/*
 * Implements small, independent menu behaviours that mostly act on objects set through registered
 * fields. Some do their work once at start, one staggers it in a sequence, and the image mover and
 * loading bar recompute their state every frame. Buttons reach the welcome panel and the menu
 * panel through operations registered by name.
 */
#include "flow/menu_widgets.h"

#include <algorithm>
#include <cmath>

#include "base/scene_refs.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bolt::flow {

namespace {

/// `from` moved towards `to` by at most `step`, landing exactly on it.
Vec2 towards(Vec2 from, Vec2 to, float step) {
  const Vec2 d = to - from;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // Within one step the target itself is returned, so the motion ends without overshoot or jitter.
  // The zero test matters for a negative step, where the first test fails and the division below
  // would be by zero.
  if (length <= step || length == 0.0f) return to;
  // Scaling the whole offset keeps the path straight: from (0, 0) to (30, 40) with step 10, the
  // length is 50 and the result is (6, 8).
  return from + d * (step / length);
}

}  // namespace

void exit_setting::start() { startSequence(reveal()); }

// The waits add up, so the parts appear 0, 2, 4 and 5 s after the start.
Sequence exit_setting::reveal() {
  base::setShown(BG, true);
  co_await wait(2);
  base::setShown(rate_us, true);
  co_await wait(2);
  base::setShown(rate_us_text, true);
  co_await wait(1);
  base::setShown(btns, true);
}

void MoveImage::update() {
  if (!onMoving && !onScaling) return;
  auto* rect = object().get<ui::RectTransform>();
  if (!rect) return;
  const float dt = engine().time().deltaTime();
  // The step is a distance, not a fraction, so the speed stays constant up to the target: speed 5
  // and a 0.02 s frame move it by 0.1. The z of `destinationPosition` is not used.
  if (onMoving)
    rect->anchoredPosition =
        towards(rect->anchoredPosition, Vec2(destinationPosition.x, destinationPosition.y), speed * dt);
  // Width and height change together along one line, so `scalingSpeed` limits the combined change
  // rather than each side.
  if (onScaling) rect->sizeDelta = towards(rect->sizeDelta, size, scalingSpeed * dt);
}

void LockMouseC::start() {
  auto* input = engine().service<input::Input>();
  if (!input) {
    engine().log().print("{}: LockMouseC found no input to lock the pointer in", object().path());
    return;
  }
  input->setPointerLocked(true);
  input->setPointerVisible(false);
}

void Wellcome::start() {
  base::setShown(panel, true);
  base::setShown(SpawnButtons, false);
  base::setShown(MissileButtons, false);
}

void Wellcome::StartButton() {
  base::setShown(SpawnButtons, true);
  base::setShown(MissileButtons, true);
  base::setShown(panel, false);
}

void CPon::start() { base::setShown(CPon_, false); }

void MenuPanel::Show() { object().setActive(true); }
void MenuPanel::Hide() { object().setActive(false); }

void MenuLoadingBar::start() {
  startedAt_ = engine().time().time;
  // Sets the fill right away, so the value saved in the scene does not stay until the first
  // regular update.
  update();
}

void MenuLoadingBar::update() {
  auto* bar = object().get<ui::Image>();
  if (!bar) return;
  // A duration of zero or less counts as finished, which also avoids dividing by zero. With 3 s,
  // the bar stands at 0.25 after 0.75 s.
  const double share = seconds > 0 ? (engine().time().time - startedAt_) / seconds : 1.0;
  bar->fillAmount = static_cast<float>(std::clamp(share, 0.0, 1.0));
}

void exit_setting::reflect() {
  Registry::get()
      .type<exit_setting>("exit_setting")
      .field("BG", &exit_setting::BG)
      .field("rate_us", &exit_setting::rate_us)
      .field("rate_us_text", &exit_setting::rate_us_text)
      .field("btns", &exit_setting::btns);
}

void MoveImage::reflect() {
  Registry::get()
      .type<MoveImage>("MoveImage")
      .field("onMoving", &MoveImage::onMoving)
      .field("onScaling", &MoveImage::onScaling)
      .field("destinationPosition", &MoveImage::destinationPosition)
      .field("size", &MoveImage::size)
      .field("speed", &MoveImage::speed)
      .field("scalingSpeed", &MoveImage::scalingSpeed);
}

void LockMouseC::reflect() { Registry::get().type<LockMouseC>("LockMouseC"); }

void Wellcome::reflect() {
  Registry::get()
      .type<Wellcome>("Wellcome")
      .field("SpawnButtons", &Wellcome::SpawnButtons)
      .field("MissileButtons", &Wellcome::MissileButtons)
      .field("panel", &Wellcome::panel)
      .op("StartButton", &Wellcome::StartButton);
}

void CPon::reflect() { Registry::get().type<CPon>("CPon").field("CPon_", &CPon::CPon_); }

void MenuPanel::reflect() {
  Registry::get().type<MenuPanel>("MenuPanel").op("Show", &MenuPanel::Show).op("Hide", &MenuPanel::Hide);
}

void MenuLoadingBar::reflect() {
  Registry::get().type<MenuLoadingBar>("MenuLoadingBar").field("seconds", &MenuLoadingBar::seconds);
}

}  // namespace bolt::flow
