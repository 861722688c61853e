#pragma once
// HeroSkillButton: a HUD button that fires a skill of whichever hero is in play.
#include "platform/core/component.h"

namespace bolt::combat {

/// The touch controls are one set for every hero and body, so their buttons cannot name a hero
/// object: a button's click calls `Fire`, which hands the press to the controller of the active
/// object tagged "Player" (the body in play). In a car nothing fires.
class HeroSkillButton : public Component {
 public:
  /// The skill, counted from 1 as the keys.
  int skill = 1;

  /// False when no hero is in play or the skill refuses (cooling down, silenced, no mana).
  bool Fire();

  static void reflect();
};

}  // namespace bolt::combat
