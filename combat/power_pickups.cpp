/*
 * Two triggers that turn a touch into a skill of the hero's PlayerController: power sits on the
 * pick-up and reacts to the hero, powersss sits on the hero and reacts to the pick-up. Both go
 * through fireSkillIndex() and then destroy the pick-up.
 */
#include "combat/power_pickups.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/player_controller.h"

namespace bolt::combat {

namespace {

// Turns a zero-based index into the controller's count from 1: index 6 becomes fireSkill(7).
// Without a controller nothing fires.
void fireSkillIndex(kits::combat::PlayerController* controller, int index) {
  if (controller) controller->fireSkill(index + 1);
}

}  // namespace

void power::onTriggerEnter(Component& other) {
  Object& hero = other.object();
  if (taken_ || hero.tag() != "Player") return;
  taken_ = true;
  engine().log().print("getting power");
  fireSkillIndex(hero.get<kits::combat::PlayerController>(), kPowerSkillIndex);
  // The pick-up goes whether or not the skill fired.
  object().destroy();
}

void power::reflect() { Registry::get().type<power>("power"); }

void powersss::onTriggerEnter(Component& other) {
  Object& orb = other.object();
  // An orb already marked for removal is skipped, so a second contact with it does not fire the
  // skill again.
  if (orb.tag() != "Power" || orb.pendingRemoval()) return;
  engine().log().print("Lag gya");
  fireSkillIndex(object().getInParent<kits::combat::PlayerController>(), kPowerSssSkillIndex);
  orb.destroy();
}

void powersss::reflect() { Registry::get().type<powersss>("powersss"); }

}  // namespace bolt::combat
