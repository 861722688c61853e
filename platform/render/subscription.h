#pragma once
// Subscription: a move-only token that undoes a registration when it goes away.
#include <functional>
#include <utility>

namespace bolt::render {

/// Returned by `Window::addEventListener` and `Renderer::addOverlay`. Keep it as long as the
/// callback should run; destroying or `reset()`ing it unregisters. Safe to outlive the window
/// or the renderer it came from (then it does nothing).
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, {})) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      reset();
      cancel_ = std::exchange(o.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (auto c = std::exchange(cancel_, {})) c();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

}  // namespace bolt::render
