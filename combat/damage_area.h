#pragma once
// DamageAreaC: a trigger volume that hurts the hero.
#include "platform/core/component.h"

namespace bolt::combat {

/// Each entry of the hero's collider into the volume is one hit of `damage`, element 0.
class DamageAreaC : public Component {
 public:
  int damage = 50;

  void onTriggerEnter(Component& other) override;

  static void reflect();
};

}  // namespace bolt::combat
