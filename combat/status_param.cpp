/*
 * Hands the registry a name and member pointer for each of the six stats, so a stat added to the
 * struct needs its own entry here.
 */
#include "combat/status_param.h"

#include "platform/core/registry.h"

namespace bolt::combat {

void StatusParam::reflect() {
  Registry::get()
      .record<StatusParam>("StatusParam")
      .field("atk", &StatusParam::atk)
      .field("def", &StatusParam::def)
      .field("matk", &StatusParam::matk)
      .field("mdef", &StatusParam::mdef)
      .field("maxHealth", &StatusParam::maxHealth)
      .field("maxMana", &StatusParam::maxMana);
}

}  // namespace bolt::combat
