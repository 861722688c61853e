/*
 * Queues notices on the real-time clock and works out their size and place on screen. show() fixes
 * the start and end of a notice when it is asked for, so nothing has to be updated per frame:
 * onScreen() just compares those times with the clock.
 */
#include "platform/ui/toasts.h"

#include <algorithm>
#include <memory>

#include "platform/core/engine.h"

namespace bolt::ui {

void Toasts::show(std::string text, bool isLong) {
  const double now = clock_.unscaledTime;
  Toast t;
  t.text = std::move(text);
  t.isLong = isLong;
  t.shownAt = now;
  // A short notice asked for at 10 s is up until 12; a long one asked for at 11 then runs from 12
  // to 15.5.
  t.from = shown_.empty() ? now : std::max(now, shown_.back().until);
  t.until = t.from + (isLong ? kLongToastSeconds : kShortToastSeconds);
  // Dropping a tenth at once means the remaining entries are shifted once per 1000 notices, not on
  // each one.
  if (shown_.size() == kKeep) shown_.erase(shown_.begin(), shown_.begin() + kKeep / 10);
  shown_.push_back(std::move(t));
}

// The result points into `shown_`, so a later show() may invalidate it.
const Toast* Toasts::onScreen() const {
  const double now = clock_.unscaledTime;
  // Queued notices follow each other, so only the few at the end can be up now or later.
  for (auto it = shown_.rbegin(); it != shown_.rend() && it->until > now; ++it)
    if (it->from <= now) return &*it;
  return nullptr;
}

namespace {

constexpr float kReferenceLines = 1080;
constexpr float kBottomMargin = 0.03f;  // of the screen height
constexpr float kWidestShare = 0.8f;    // of the screen width, padding included

}  // namespace

ToastLook toastLook(Vec2 screen) {
  const float unit = screen.y / kReferenceLines;
  ToastLook look;
  look.fontSize *= unit;
  look.padding *= unit;
  // On 1920x1080 this is 1536 - 48 = 1488 pixels.
  look.maxTextWidth = screen.x * kWidestShare - 2 * look.padding;
  return look;
}

render::Rect toastBox(Vec2 screen, Vec2 text) {
  const ToastLook look = toastLook(screen);
  const float w = text.x + 2 * look.padding, h = text.y + 2 * look.padding;
  return {(screen.x - w) * 0.5f, screen.y * (1 - kBottomMargin) - h, w, h};
}

Toasts& installToasts(Engine& engine) { return engine.setService(std::make_shared<Toasts>(engine.time())); }

Toasts& toasts(Engine& engine) {
  return engine.require<Toasts>("toasts", "ui::installToasts(engine)",
                                [&] { return std::make_shared<Toasts>(engine.time()); });
}

}  // namespace bolt::ui
