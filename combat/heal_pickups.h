#pragma once
// heathPlus and parical_health: health changed outside the damage rules of the status sheet.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::anim {
class Animator;
}

namespace bolt::combat {

class StatusC;

/// The hero's health is fixed at this on a heal, whatever its maximum.
inline constexpr int kHealedHealth = 100;
/// What one entry of the hero's attack collider takes from an enemy, past guard and defence.
inline constexpr int kAttackColliderDamage = 7;

/// A heal pick-up (a trigger volume): the hero ("Player") walking in is set to 100 health and
/// the pick-up goes.
class heathPlus : public Component {
 public:
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool taken_ = false;  // the hero may touch with more than one collider in one step
};

/// On an enemy with a status sheet: each entry of the hero's attack collider ("E_Plane") takes
/// 7 health and plays the enemy's hit reaction; the hit that uses the health up defeats it once.
class parical_health : public Component {
 public:
  bool deathCheck = true;

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  CompRef<StatusC> status_;
  CompRef<anim::Animator> animator_;
};

}  // namespace bolt::combat
