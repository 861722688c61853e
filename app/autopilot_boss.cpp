#include "app/autopilot_boss.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace bolt::app {

namespace {

// Room kept past the ring's edge: the hero's own body and a step to spare.
constexpr float kClearance = 1.5f;

}  // namespace

Vec3 awayFromBossSlam(Engine& engine, const Object& hero) {
  std::vector<Object*> rings;
  engine.activeScene().findAllByName("BossSlam", rings);
  Vec3 away{0};
  float deepest = 0;
  for (const Object* ring : rings) {
    if (!ring->activeInHierarchy() || ring->pendingRemoval()) continue;
    Vec3 out = hero.position() - ring->position();
    out.y = 0;
    const float depth = ring->localScale().x + kClearance - glm::length(out);
    if (depth <= deepest) continue;
    deepest = depth;
    // Standing on the centre, any way out will do.
    away = glm::length(out) > 1e-3f ? glm::normalize(out) : Vec3(1, 0, 0);
  }
  return away;
}

}  // namespace bolt::app
