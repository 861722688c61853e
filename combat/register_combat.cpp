#include "combat/register_combat.h"

#include "base/level_counters.h"
#include "combat/damage_area.h"
#include "combat/gain_exp.h"
#include "combat/status.h"
#include "combat/status_param.h"
#include "platform/kits/combat/orbit_camera.h"

namespace bolt::combat {

void registerCombatTypes() {
  StatusParam::reflect();
  StatusC::reflect();
  DamageAreaC::reflect();
  GainEXPC::reflect();
  // The orbit camera stops looking for a hero once the level's hero has fallen.
  kits::combat::OrbitCamera::heroDead = [] { return base::LevelCounters::PlayerDead; };
}

}  // namespace bolt::combat
