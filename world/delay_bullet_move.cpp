/*
 * Moves a bullet by code in three stages: it waits, flies along its own direction, and ends at a
 * wall or when its flight time runs out. start prepares the body and begins the launch sequence,
 * which raises moving; update does nothing until then.
 */
#include "world/delay_bullet_move.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/physics/rigidbody.h"

namespace bolt::world {

void DelayBulletMove::start() {
  if (auto* volume = object().get<kits::combat::HitVolume>()) hitEffect = volume->hitEffect;
  // It is moved by its own code; a body that fell or was pushed would leave its line.
  if (auto* body = object().get<physics::Rigidbody>()) body->isKinematic = true;
  startSequence(launch());
}

// The lifetime counts from launch, not from spawning: with the defaults, the bullet goes 1 + 1 = 2
// s after start.
Sequence DelayBulletMove::launch() {
  co_await wait(delay);
  moving = true;
  engine().destroyAfter(&object(), duration);
}

void DelayBulletMove::update() {
  if (!moving) return;
  // The direction is turned by the bullet's rotation and not normalised, so its length scales the
  // speed. With the defaults, a 0.02 s frame moves it 0.4 units.
  object().setPosition(object().position() + (object().rotation() * relativeDirection) * speed * engine().time().deltaTime());
}

void DelayBulletMove::onTriggerEnter(Component& other) {
  // The removal check keeps a bullet touching two walls in one step from bursting twice.
  if (other.object().tag() != "Wall" || object().pendingRemoval()) return;
  if (!hitEffect.empty()) data::spawn(engine(), hitEffect, object().position(), object().rotation());
  auto* volume = object().get<kits::combat::HitVolume>();
  if (volume && volume->bombHit.enable) volume->ExplosionDamage();
  object().destroy();
}

void DelayBulletMove::reflect() {
  Registry::get()
      .type<DelayBulletMove>("DelayBulletMove")
      .field("delay", &DelayBulletMove::delay)
      .field("speed", &DelayBulletMove::speed)
      .field("relativeDirection", &DelayBulletMove::relativeDirection)
      .field("duration", &DelayBulletMove::duration)
      .field("hitEffect", &DelayBulletMove::hitEffect)
      .field("moving", &DelayBulletMove::moving);
}

}  // namespace bolt::world
