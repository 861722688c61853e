/*
 * Rewards a rocket's trigger contact with an enemy or a traffic car: it adds score, shows a brief
 * copy of the reward effect and removes a struck car, then starts a timer that hides the original
 * effect.
 */
#include "world/rocket_enemy_destroy.h"

#include "base/progress_keys.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::world {

namespace {
constexpr int kStrikeScore = 10;
constexpr float kRewardHeight = 2.3f;
constexpr float kRewardLife = 1.0f;
constexpr float kHideAfter = 2.0f;
}  // namespace

void RocketEnemyDestroy::onTriggerEnter(Component& other) {
  Object& struck = other.object();
  const bool car = struck.tag() == "TrafficCar";
  if (!car && struck.tag() != "Enemy") return;
  const Vec3 at = object().position();
  // Only the height is fixed: a rocket at (4, 9, 7) puts the reward at (4, 2.3, 7).
  position = {at.x, kRewardHeight, at.z};
  base::keys::Score.add(kStrikeScore);
  if (Object* prise = Prise.get()) {
    Object* copy = engine().instantiate(*prise, position, Quat(1, 0, 0, 0));
    // The source may already have been hidden by hidePrise, so the copy is switched on explicitly.
    copy->setActive(true);
    engine().destroyAfter(copy, kRewardLife);
  }
  if (car) struck.destroy();
  RocketDestroy();
}

void RocketEnemyDestroy::RocketDestroy() { startSequence(hidePrise()); }

Sequence RocketEnemyDestroy::hidePrise() {
  co_await wait(kHideAfter);
  // Resolved after the wait, since the effect may have gone in the meantime.
  if (Object* prise = Prise.get()) prise->setActive(false);
}

void RocketEnemyDestroy::reflect() {
  Registry::get()
      .type<RocketEnemyDestroy>("RocketEnemyDestroy")
      .field("Prise", &RocketEnemyDestroy::Prise)
      .field("position", &RocketEnemyDestroy::position)
      .op("RocketDestroy", &RocketEnemyDestroy::RocketDestroy);
}

}  // namespace bolt::world
