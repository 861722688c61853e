#include "world/register_world.h"

#include "world/bomb_colider.h"
#include "world/enemy.h"
#include "world/hit_point.h"
#include "world/objective_pickups.h"
#include "world/pick_cars.h"

namespace bolt::world {

void registerWorldTypes() {
  registerCarSlotTypes();
  BombColider::reflect();
  keycatch::reflect();
  REMOTE::reflect();
  keyy::reflect();
  Enemy::reflect();
  HitPoint::reflect();
}

}  // namespace bolt::world
