#pragma once
// HitPointTarget: lets the hero's hit volumes strike a target that lives on a hit-point meter.
#include <string>

#include "platform/core/component.h"
#include "platform/kits/combat/combatant.h"

namespace bolt::world {

/// The combat kit hits characters through their status sheet; a tank has a `HitPoint` meter
/// instead. This sheet hands every armed hit to the meter on the same object, whole, so a
/// swing, a bolt and a missile all take their points off the same bar. It has no defence,
/// never dodges and attacks with nothing; it is dead once the meter reads 0.
class HitPointTarget : public Component, public kits::combat::Combatant {
 public:
  int attackPower(bool magic, bool total) const override;
  std::string takeHit(int amount, int element, bool magic) override;
  bool isDead() const override;
  bool isFrozen() const override { return false; }
  bool isSilenced() const override { return true; }
  bool isControllable() const override { return false; }
  void setDodging(bool /*on*/) override {}
  int currentHealth() const override;
  int maximumHealth() const override;
  void setCurrentHealth(int health) override;

  static void reflect();
};

}  // namespace bolt::world
