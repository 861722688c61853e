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
  t.from = shown_.empty() ? now : std::max(now, shown_.back().until);
  t.until = t.from + (isLong ? kLongToastSeconds : kShortToastSeconds);
  if (shown_.size() == kKeep) shown_.erase(shown_.begin(), shown_.begin() + kKeep / 10);
  shown_.push_back(std::move(t));
}

const Toast* Toasts::onScreen() const {
  const double now = clock_.unscaledTime;
  // Queued notices follow each other, so only the few at the end can be up now or later.
  for (auto it = shown_.rbegin(); it != shown_.rend() && it->until > now; ++it)
    if (it->from <= now) return &*it;
  return nullptr;
}

Toasts& installToasts(Engine& engine) { return engine.setService(std::make_shared<Toasts>(engine.time())); }

Toasts& toasts(Engine& engine) {
  return engine.require<Toasts>("toasts", "ui::installToasts(engine)",
                                [&] { return std::make_shared<Toasts>(engine.time()); });
}

}  // namespace bolt::ui
