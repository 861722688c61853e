#pragma once
// Health_System: a destructible target that the hero's attack collider wears down.
#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace bolt::combat {

/// Each entry of the hero's attack collider ("E_Plane") takes 5 points; a target at 0 or
/// below removes itself 0.8 s after the physics step that found it there. Every target
/// decides that for itself; the class-wide `Deathcheck` only tells whether any target is
/// on its way out.
class Health_System : public Component {
 public:
  int healthInitial = 100;
  int Currenthealth = 0;
  /// True while at least one target is waiting to be removed.
  static inline bool Deathcheck = false;

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter(Component& other) override;
  /// A target switched off while waiting starts over when it is back.
  void onDisable() override;
  void ResetHealth() { Currenthealth = healthInitial; }

  static void reflect();

 private:
  Sequence removeSoon();

  bool dying_ = false;
  static inline int dyingTargets_ = 0;
};

}  // namespace bolt::combat
