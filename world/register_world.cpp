/*
 * Enters the world folder's component types in the registry through one call. Most classes are
 * registered by calling their own static reflect, which supplies the name and whatever fields and
 * operations the class exposes. The car swap, the missile variants and the small movers go through
 * group functions declared in their own headers.
 */
#include "world/register_world.h"

#include "world/aimed_balls.h"
#include "world/ball_controls.h"
#include "world/base_missile.h"
#include "world/bomb_colider.h"
#include "world/building_glow.h"
#include "world/bumblebe.h"
#include "world/car_swap.h"
#include "world/closest_enemy.h"
#include "world/coins.h"
#include "world/delay_bullet_move.h"
#include "world/enemy.h"
#include "world/enemy_trig.h"
#include "world/game_controller.h"
#include "world/hit_point.h"
#include "world/hit_point_target.h"
#include "world/lifetime_components.h"
#include "world/missile_script.h"
#include "world/missile_spawner.h"
#include "world/missile_variants.h"
#include "world/motion_components.h"
#include "world/objective_pickups.h"
#include "world/parked_cars.h"
#include "world/patrol.h"
#include "world/proximity_cannon.h"
#include "world/rocket_enemy_destroy.h"
#include "world/simple_launcher.h"
#include "world/skill_pickups.h"
#include "world/soccer_game.h"
#include "world/tank_enemy.h"
#include "world/target_player.h"
#include "world/torret.h"
#include "world/turbine.h"
#include "world/boss_attacks.h"
#include "world/boss_health_bar.h"

namespace bolt::world {

// A reflect that is not called registers nothing, so a new component needs a line here or in one
// of the group functions.
void registerWorldTypes() {
  registerCarSwapTypes();
  BombColider::reflect();
  // These three share a header with mapbox, cube_testing and cageee, which are registered further
  // down; the order here does not follow the headers.
  keycatch::reflect();
  REMOTE::reflect();
  keyy::reflect();
  Enemy::reflect();
  HitPoint::reflect();
  TankEnemy::reflect();
  GameController::reflect();
  DelayBulletMove::reflect();
  RocketEnemyDestroy::reflect();
  FaceCamera::reflect();
  DestroyByTime::reflect();
  DestroyObjectC::reflect();
  destroythisobject::reflect();
  DestroyThis::reflect();
  HitPointTarget::reflect();
  ProximityCannon::reflect();
  BaseMissile::reflect();
  MissileScript::reflect();
  registerMissileVariants();
  MissileSpawner::reflect();
  SimpleLauncher::reflect();
  Torret::reflect();
  Turret::reflect();
  // vRotateObject spins without needing a patrol, so it is registered in its own right;
  // Patrolligpoints only disables the ones it finds on or below itself.
  vRotateObject::reflect();
  Patrolligpoints::reflect();
  wolf::reflect();
  // wolff and crow are registered separately under their own names. Their common base,
  // InstantSkillPickup, has no reflect and so no entry.
  wolff::reflect();
  crow::reflect();
  enemy_trig::reflect();
  building_glow::reflect();
  Turbine::reflect();
  target_player::reflect();
  ClosestEnemyBehaviour::reflect();
  bumblebe::reflect();
  registerMotionComponents();
  SoccerGame::reflect();
  ballrotate::reflect();
  ballrotation::reflect();
  cameraball::reflect();
  Tank_Move_Ball::reflect();
  ball_direction::reflect();
  ball_destroy::reflect();
  mapbox::reflect();
  cube_testing::reflect();
  cageee::reflect();
  CarModelColider::reflect();
  // Besides its fields, truck registers ColorChange as a named operation.
  truck::reflect();
  Coins_Pick::reflect();
  Coins_Trig::reflect();
  Coins::reflect();
  BossAttacks::reflect();
  BossHealthBar::reflect();
}

}  // namespace bolt::world
