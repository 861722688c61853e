#pragma once
// MissileScript: the standard homing missile.
#include "world/base_missile.h"

namespace bolt::world {

/// Fuse, life, target, pursuit, speed: in that order on every physics step.
class MissileScript : public BaseMissile {
 public:
  void start() override;
  void fixedUpdate() override;

  static void reflect();
};

}  // namespace bolt::world
