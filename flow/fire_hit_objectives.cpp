#include "flow/fire_hit_objectives.h"

#include <algorithm>

#include "flow/game_handler.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::flow {

bool countFireHit(int& count, const Object& entering, bool scoring) {
  count += 1;
  if (entering.tag() != "E_Plane" || count <= 3) return false;
  count = 0;
  if (!scoring) return false;
  GameHandler::NOK += 1;
  return true;
}

bool levelListed(int level, std::span<const int> levels) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

void car_destroy_mission::start() { scoring_ = levelListed(GameHandler::storedLevel(), kLevels); }

void car_destroy_mission::onTriggerEnter(Component& other) { countFireHit(firehitCount, other.object(), scoring_); }

void car_destroy_mission::reflect() {
  Registry::get().type<car_destroy_mission>("car_destroy_mission").field("firehitCount", &car_destroy_mission::firehitCount);
}

void ambulansedetroy::start() { scoring_ = levelListed(GameHandler::storedLevel(), kLevels); }

void ambulansedetroy::onTriggerEnter(Component& other) { countFireHit(firehitCount, other.object(), scoring_); }

void ambulansedetroy::reflect() {
  Registry::get().type<ambulansedetroy>("ambulansedetroy").field("firehitCount", &ambulansedetroy::firehitCount);
}

}  // namespace bolt::flow
