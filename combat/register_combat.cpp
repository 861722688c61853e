#include "combat/register_combat.h"

#include "combat/damage_area.h"
#include "combat/gain_exp.h"
#include "combat/status.h"
#include "combat/status_param.h"
#include "flow/game_handler.h"
#include "platform/kits/combat/orbit_camera.h"

namespace bolt::combat {

void registerCombatTypes() {
  StatusParam::reflect();
  StatusC::reflect();
  DamageAreaC::reflect();
  GainEXPC::reflect();
  // The orbit camera stops looking for a hero once the level's hero has fallen.
  kits::combat::OrbitCamera::heroDead = [] { return flow::GameHandler::PlayerDead; };
}

}  // namespace bolt::combat
