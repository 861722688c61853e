/*
 * Marks the enemy nearest to the player. Each update first paints the previously marked enemy
 * green, then searches the list again and paints the winner red. nearestEnemy carries the mark
 * from one update to the next.
 */
#include "world/closest_enemy.h"

#include <limits>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/render/mesh_renderer.h"

namespace bolt::world {

namespace {
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
}  // namespace

// Starting from infinity lets the first live enemy win whatever its distance. Distances 7, 4 and 4
// give the second entry, since an equal distance does not replace it. A list without live enemies
// gives an empty reference.
ObjectRef ClosestEnemyBehaviour::findNearest(Vec3 from) const {
  ObjectRef best;
  float bestDistance = std::numeric_limits<float>::infinity();
  // Defeated enemies leave holes in the list; they are passed over, ties keep the earlier entry.
  for (const ObjectRef& ref : EnemyList) {
    Object* enemy = ref.get();
    if (!enemy) continue;
    const float d = length(enemy->position() - from);
    if (d < bestDistance) {
      bestDistance = d;
      best = ref;
    }
  }
  return best;
}

void ClosestEnemyBehaviour::update() {
  // Green has to come before red: an enemy that stays nearest is painted both ways in one update
  // and must end red. It also runs without a player, so the old mark is cleared then too.
  if (Object* previous = nearestEnemy.get())
    if (auto* r = previous->getInChildren<render::MeshRenderer>(true)) r->setColor("_Color", kGreen);
  Object* player = Player.get();
  if (!player) return;
  nearestEnemy = findNearest(player->position());
  Object* nearest = nearestEnemy.get();
  if (!nearest) return;
  if (auto* r = nearest->get<render::MeshRenderer>()) r->setColor("_Color", kRed);
  engine().log().info("Nearest Enemy: {}; Distance: {}", nearest->name(), length(nearest->position() - player->position()));
}

void ClosestEnemyBehaviour::reflect() {
  Registry::get()
      .type<ClosestEnemyBehaviour>("ClosestEnemyBehaviour")
      .field("Player", &ClosestEnemyBehaviour::Player)
      .field("EnemyList", &ClosestEnemyBehaviour::EnemyList)
      .field("nearestEnemy", &ClosestEnemyBehaviour::nearestEnemy);
}

}  // namespace bolt::world
