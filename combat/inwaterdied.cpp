#include "combat/inwaterdied.h"

#include "base/level_counters.h"
#include "combat/status.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

void inwaterdied::onTriggerEnter(Component& other) {
  Object& hero = other.object();
  if (hero.tag() != "Player") return;
  StatusC* s = hero.get<StatusC>();
  if (!s) s = hero.getInParent<StatusC>();
  // Two of the hero's colliders splashing in one step are one drowning, not two falls: a fall
  // the level controller has not taken up yet is not reported again.
  if (!s || base::LevelCounters::Robot_Death) return;
  s->Death();
}

void inwaterdied::reflect() { Registry::get().type<inwaterdied>("inwaterdied"); }

}  // namespace bolt::combat
