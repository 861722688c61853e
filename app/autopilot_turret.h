#pragma once
// TurretPilot: the autopilot's thumb on the missile turret's fire buttons and the turret button.
#include <cstddef>

#include "platform/core/engine.h"

namespace bolt::app {

/// Where a level shows a turret's fire buttons ("TorretFire", "TorretSide", "TorretUp"), taps
/// the next shown one every couple of seconds, as a player fires while fighting; presses a
/// shown turret button ("turret_btn0".."turret_btn2") once it appears after a pick-up.
class TurretPilot {
 public:
  explicit TurretPilot(Engine& engine) : engine_(engine) {}
  void tick(double now);

 private:
  bool press(std::string_view name);

  Engine& engine_;
  double nextShot_ = 0;
  size_t nextButton_ = 0;
};

}  // namespace bolt::app
