/*
 * Waits a moment after start, then has the physics world ignore contacts between the main player's
 * collider and this object's own.
 */
#include "combat/ignore_player_collision.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"

namespace bolt::combat {

namespace {
constexpr float kSettleTime = 0.2f;
}  // namespace

void IgnorePlayerCollisionC::start() { startSequence(ignoreLater()); }

Sequence IgnorePlayerCollisionC::ignoreLater() {
  co_await wait(kSettleTime);
  // The player is read after the wait, not before it, so one registered during the delay still
  // counts. There is a single attempt: if the player, the physics world or either collider is
  // absent now, no retry follows.
  Object* hero = kits::combat::GlobalConditions::mainPlayer.get();
  auto* world = engine().service<physics::PhysicsWorld>();
  if (!hero || !world) co_return;
  auto* heroCollider = hero->get<physics::Collider>();
  auto* own = object().get<physics::Collider>();
  if (heroCollider && own) world->ignoreCollision(*heroCollider, *own);
}

void IgnorePlayerCollisionC::reflect() { Registry::get().type<IgnorePlayerCollisionC>("IgnorePlayerCollisionC"); }

}  // namespace bolt::combat
