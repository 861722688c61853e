/*
 * Runs a timed launch sequence that `start` begins and `repeat` drives. Each pass calls
 * `SpawnStep`, which turns the object first and then either launches from the new pose or, with
 * `number` used up, removes the object. `number` is the live count of launches left, so it changes
 * as the sequence runs.
 */
#include "world/missile_spawner.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "world/missile_variants.h"

namespace bolt::world {

namespace {

constexpr float kTurnPerStep = 10.0f;

Sequence repeat(MissileSpawner& spawner, ObjectRef self, float every) {
  for (;;) {
    // Checked before `spawner` is touched, because the object may have been removed during the
    // wait and the reference would then dangle.
    if (!self.get()) co_return;
    spawner.SpawnStep();
    co_await wait(every);
  }
}

Vec3 axisOf(int way) {
  switch (way) {
    case AroundX: return {1, 0, 0};
    case AroundY: return {0, 1, 0};
    case AroundZ: return {0, 0, 1};
    default: return {0, 0, 0};
  }
}

}  // namespace

void MissileSpawner::start() { startSequence(repeat(*this, object().ref(), spawnTicTime)); }

void MissileSpawner::SpawnStep() {
  if (way != noRotate && rotationSpeed != 0.0f) {
    // Only the sense of the turn follows the speed; its size is a fixed 10 degrees.
    const float sense = rotationSpeed > 0 ? 1.0f : -1.0f;
    object().setLocalRotation(object().localRotation() *
                              glm::angleAxis(glm::radians(kTurnPerStep * sense), axisOf(way)));
  }
  // With `number` 3 and a tick of 0.1 s, missiles leave at about 0, 0.1 and 0.2 s, and the step at
  // 0.3 s removes the spawner.
  if (number <= 0) {
    object().destroy();
    return;
  }
  const Vec3 at = object().position();
  const Quat facing = object().rotation();
  if (!launchExplotion.empty()) data::spawn(engine(), launchExplotion, at, facing);
  if (!missile.empty())
    if (Object* copy = data::spawn(engine(), missile, at, facing)) {
      newMissile = copy->ref();
      // Hands the remaining jumps to the new missile, which is how a chain of ricochets counts
      // down from one spawner to the next.
      if (auto* ricochet = copy->get<Ricochet>()) ricochet->numberOfJump = ricochetNumber;
    }
  number -= 1;
}

void MissileSpawner::reflect() {
  Registry::get()
      .type<MissileSpawner>("MissileSpawner")
      .field("missile", &MissileSpawner::missile)
      .field("number", &MissileSpawner::number)
      .field("spawnTicTime", &MissileSpawner::spawnTicTime)
      .field("rotationSpeed", &MissileSpawner::rotationSpeed)
      .field("way", &MissileSpawner::way)
      .field("launchExplotion", &MissileSpawner::launchExplotion)
      .field("ricochetNumber", &MissileSpawner::ricochetNumber)
      .field("newMissile", &MissileSpawner::newMissile)
      .op("SpawnStep", &MissileSpawner::SpawnStep);
}

}  // namespace bolt::world
