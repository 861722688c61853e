#include "combat/register_combat.h"

#include "base/level_counters.h"
#include "combat/damage_area.h"
#include "combat/gain_exp.h"
#include "combat/status.h"
#include "combat/status_param.h"

namespace bolt::combat {

void registerCombatTypes() {
  StatusParam::reflect();
  StatusC::reflect();
  DamageAreaC::reflect();
  GainEXPC::reflect();
}

}  // namespace bolt::combat
