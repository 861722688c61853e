#pragma once
// Switch: one on/off input (a key, a mouse or pad button, a virtual button) seen frame by frame.
#include <cstdint>

namespace bolt::input {

/// Presses and releases may arrive at any time between two polls (SDL events, the driver, an
/// on-screen button); `poll` turns them into this frame's state. A press that is released
/// before the next poll still counts: the switch is down (and held) for that frame and goes
/// up in the following one, so a tap is never lost.
class Switch {
 public:
  void press() {
    latest_ = true;
    sawPress_ = true;
  }
  void release() { latest_ = false; }

  /// Applies what arrived since the last poll; `frame` stamps this frame's transitions.
  void poll(uint64_t frame) {
    if (!held_ && sawPress_) {
      held_ = true;
      downFrame_ = frame;
      sawPress_ = false;  // a release already in `latest_` waits for the next poll
      return;
    }
    sawPress_ = false;
    if (held_ && !latest_) {
      held_ = false;
      upFrame_ = frame;
    }
  }

  bool held() const { return held_; }
  bool down(uint64_t frame) const { return downFrame_ == frame; }
  bool up(uint64_t frame) const { return upFrame_ == frame; }

 private:
  bool held_ = false;
  bool latest_ = false;
  bool sawPress_ = false;
  uint64_t downFrame_ = 0;  // frame 0 never runs: polls start at 1
  uint64_t upFrame_ = 0;
};

}  // namespace bolt::input
