/*
 * Counts trigger entries on two vehicles through one shared function and raises the kill counter
 * `NOK` when a full round of hits is scored. Each component keeps its own count and reads once, at
 * its start, whether the stored level lets it score.
 */
#include "flow/fire_hit_objectives.h"

#include "base/entries.h"
#include "base/level_counters.h"
#include "base/level_rules.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::flow {

bool countFireHit(int& count, const Object& entering, bool scoring) {
  count += 1;
  // From 0, the fourth entry makes the count 4 and can score; if that one is not the attack
  // collider, the count stays and the next attack entry scores.
  if (entering.tag() != "E_Plane" || count <= 3) return false;
  // The reset comes before the scoring test, so rounds also restart on levels that do not score.
  count = 0;
  if (!scoring) return false;
  base::LevelCounters::NOK += 1;
  return true;
}

void car_destroy_mission::start() { scoring_ = base::rules::TargetCar.holdsOn(base::storedLevel()); }

void car_destroy_mission::onTriggerEnter(Component& other) { countFireHit(firehitCount, other.object(), scoring_); }

void car_destroy_mission::reflect() {
  Registry::get().type<car_destroy_mission>("car_destroy_mission").field("firehitCount", &car_destroy_mission::firehitCount);
}

void ambulansedetroy::start() { scoring_ = base::rules::Ambulance.holdsOn(base::storedLevel()); }

void ambulansedetroy::onTriggerEnter(Component& other) { countFireHit(firehitCount, other.object(), scoring_); }

void ambulansedetroy::reflect() {
  Registry::get().type<ambulansedetroy>("ambulansedetroy").field("firehitCount", &ambulansedetroy::firehitCount);
}

}  // namespace bolt::flow
