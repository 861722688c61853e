#include "combat/respawn_monster.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"

namespace bolt::combat {

namespace {
constexpr float kLingerAfterRespawn = 1.0f;
}  // namespace

void RespawnMonsterC::start() {
  const std::vector<Object*> points = engine().findAllWithTag(pointName);
  if (points.empty()) {
    engine().destroyAfter(&object(), delay + kLingerAfterRespawn);
    return;
  }
  Object* point = points[static_cast<size_t>(engine().random().range(0, static_cast<int>(points.size())))];
  startSequence(respawnAt(point->ref()));
}

Sequence RespawnMonsterC::respawnAt(ObjectRef point) {
  co_await wait(delay);
  // A point switched off or removed meanwhile brings nothing back; the remains still go.
  if (Object* p = point.get(); p && !p->pendingRemoval()) bringBack(*p);
  engine().destroyAfter(&object(), kLingerAfterRespawn);
}

void RespawnMonsterC::bringBack(const Object& point) {
  Random& random = engine().random();
  const float dx = random.range(0.0f, randomPoint);
  const float dz = random.range(0.0f, randomPoint);
  // A copy keeps its template's name exactly, so whatever looks the monster up by name finds
  // the new one as it found the first.
  data::spawn(engine(), enemy, point.position() + Vec3(dx, 0, dz), point.rotation());
}

void RespawnMonsterC::reflect() {
  Registry::get()
      .type<RespawnMonsterC>("RespawnMonsterC")
      .field("enemy", &RespawnMonsterC::enemy)
      .field("pointName", &RespawnMonsterC::pointName)
      .field("delay", &RespawnMonsterC::delay)
      .field("randomPoint", &RespawnMonsterC::randomPoint);
}

}  // namespace bolt::combat
