/*
 * Puts the combat components and their records into the type registry by calling each one's static
 * reflect() in turn. Each reflect() names its own type and lists its fields and operations, so
 * this function holds nothing but the list and its order. The list is written by hand: a type
 * whose line is left out here is not registered by this function.
 */
#include "combat/register_combat.h"

#include "base/level_counters.h"
#include "combat/ability_unlock.h"
#include "combat/attacks.h"
#include "combat/bullets.h"
#include "combat/car_condition.h"
#include "combat/car_health_dec.h"
#include "combat/car_on.h"
#include "combat/clip_setup.h"
#include "combat/damage_area.h"
#include "combat/dragon_attack.h"
#include "combat/fire_reaction.h"
#include "combat/gain_exp.h"
#include "combat/gun_scripts.h"
#include "combat/heal_pickups.h"
#include "combat/health_bar.h"
#include "combat/health_system.h"
#include "combat/hero_skill_button.h"
#include "combat/ignore_player_collision.h"
#include "combat/inwaterdied.h"
#include "combat/playermovements.h"
#include "combat/playerset.h"
#include "combat/power_handler.h"
#include "combat/power_pickups.h"
#include "combat/powers_controller.h"
#include "combat/respawn_monster.h"
#include "combat/robo_attack.h"
#include "combat/spawn_pet.h"
#include "combat/spawn_player.h"
#include "combat/status.h"
#include "combat/status_param.h"
#include "combat/teleporter.h"
#include "combat/transformation.h"
#include "combat/weapon_handling.h"

namespace bolt::combat {

void registerCombatTypes() {
  // StatusParam comes ahead of SpawnPetC, which exposes two fields of that type.
  // StatusC::reflect() keeps the same order within itself, with records before the type that uses
  // them.
  StatusParam::reflect();
  // This call also registers the records nested in StatusC (elem, Resist and HiddenStat), which is
  // why they have no lines of their own.
  StatusC::reflect();
  DamageAreaC::reflect();
  GainEXPC::reflect();
  Power_Handler::reflect();
  PowersController::reflect();
  power::reflect();
  powersss::reflect();
  SpawnPlayerC::reflect();
  HeroSkillButton::reflect();
  Transformation::reflect();
  playerset::reflect();
  CarOn::reflect();
  Car_Condition::reflect();
  playermovements::reflect();
  UpperBodyAnimationMixC::reflect();
  SetAnimationSpeedC::reflect();
  Attacks::reflect();
  SpawnPetC::reflect();
  RespawnMonsterC::reflect();
  IgnorePlayerCollisionC::reflect();
  TeleporterC::reflect();
  HealthBarC::reflect();
  heathPlus::reflect();
  parical_health::reflect();
  inwaterdied::reflect();
  Health_System::reflect();
  CarHealth_dec::reflect();
  robo_attack::reflect();
  dragon_attack::reflect();
  Weapon_Number::reflect();
  Weapon_handling::reflect();
  gun_scripts::reflect();
  fireAttack::reflect();
  attack::reflect();
  firepartical::reflect();
  BulletShotC::reflect();
  BulletSetParentC::reflect();
  BulletChildGetDamageC::reflect();
  Car_direction::reflect();
  robot_direction::reflect();
  Fire_Reaction::reflect();
}

}  // namespace bolt::combat
