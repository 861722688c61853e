#pragma once
// Enemy: the base of the moving enemies a hit-point meter can kill.
#include "platform/core/component.h"

namespace bolt::world {

/// What a meter or a patrol calls on any moving enemy; the base moves nowhere and dies of
/// nothing, so a plain `Enemy` is a target that only counts its hits.
class Enemy : public Component {
 public:
  float speed = 10.0f;
  bool dead = false;

  virtual void Move() {}
  virtual void Dead() {}

  static void reflect();
};

}  // namespace bolt::world
