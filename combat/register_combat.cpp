#include "combat/register_combat.h"

#include "base/level_counters.h"
#include "combat/damage_area.h"
#include "combat/gain_exp.h"
#include "combat/power_handler.h"
#include "combat/power_pickups.h"
#include "combat/powers_controller.h"
#include "combat/status.h"
#include "combat/status_param.h"

namespace bolt::combat {

void registerCombatTypes() {
  StatusParam::reflect();
  StatusC::reflect();
  DamageAreaC::reflect();
  GainEXPC::reflect();
  Power_Handler::reflect();
  PowersController::reflect();
  power::reflect();
  powersss::reflect();
}

}  // namespace bolt::combat
