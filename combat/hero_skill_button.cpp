/*
 * Passes a button press to the PlayerController of the object tagged "Player", looked up on each
 * press so that a change of body needs no rewiring here.
 */
#include "combat/hero_skill_button.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/player_controller.h"

namespace bolt::combat {

bool HeroSkillButton::Fire() {
  Object* hero = engine().findWithTag("Player");
  auto* controller = hero ? hero->get<kits::combat::PlayerController>() : nullptr;
  // A missing hero or controller gives false without calling fireSkill.
  return controller && controller->fireSkill(skill);
}

void HeroSkillButton::reflect() {
  Registry::get()
      .type<HeroSkillButton>("HeroSkillButton")
      .field("skill", &HeroSkillButton::skill)
      .op("Fire", &HeroSkillButton::Fire);
}

}  // namespace bolt::combat
