/*
 * Registers `Enemy` by name with its two fields and two operations, so they can be reached through
 * the registry.
 */
#include "world/enemy.h"

#include "platform/core/registry.h"

namespace bolt::world {

void Enemy::reflect() {
  Registry::get()
      .type<Enemy>("Enemy")
      .field("speed", &Enemy::speed)
      .field("dead", &Enemy::dead)
      .op("Move", &Enemy::Move)
      .op("Dead", &Enemy::Dead);
}

}  // namespace bolt::world
