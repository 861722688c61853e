/*
 * Gives the touching hero a skill, either by revealing a button or by firing it at once, and lets
 * a pick-up work only once.
 */
#include "world/skill_pickups.h"

#include "base/scene_refs.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/player_controller.h"

namespace bolt::world {

void wolf::onTriggerEnter(Component& other) {
  if (taken_ || other.object().tag() != "Player") return;
  taken_ = true;
  base::setShown(Wolf_btn, true);
  object().destroy();
}

void wolf::Wolf() { base::setShown(Wolf_btn, false); }

void wolf::reflect() {
  Registry::get().type<wolf>("wolf").field("Wolf_btn", &wolf::Wolf_btn).op("Wolf", &wolf::Wolf);
}

void InstantSkillPickup::onTriggerEnter(Component& other) {
  Object& hero = other.object();
  if (taken_ || hero.tag() != "Player") return;
  taken_ = true;
  // The index counts from 0 and the key from 1, so wolff's 4 fires as 5 and crow's 7 as 8. Without
  // a controller the pick-up is still used up.
  if (auto* controller = hero.getInParent<kits::combat::PlayerController>()) controller->fireSkill(skillIndex_ + 1);
  object().destroy();
}

void wolff::reflect() { Registry::get().type<wolff>("wolff"); }
void crow::reflect() { Registry::get().type<crow>("crow"); }

}  // namespace bolt::world
