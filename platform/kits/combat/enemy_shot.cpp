// An EnemyAI's ranged attack: a visible wind-up, then a projectile toward where the hero stood
// when the wind-up began, so a player who reads it can step aside.
#include <algorithm>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/enemy_ai.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bolt::kits::combat {

namespace {
// Shots are aimed at the chest, not the feet.
constexpr float kChest = 1.0f;
// Without a muzzle a shot leaves from about the shoulder.
constexpr float kShoulder = 1.5f;
// What stands this near the muzzle does not block a shot: it is the cover the shooter leans
// out of.
constexpr float kLeanOut = 2.0f;

// How far (-1 to 1) the `n`th shot of the enemy with serial `serial` strays. Drawn from a hash,
// not the random service, so that enemies shooting never shift the game's rolls.
float strayOf(uint64_t serial, int n) {
  uint32_t h = static_cast<uint32_t>(serial * 2654435761u) ^ (static_cast<uint32_t>(n) * 40503u + 0x9e3779b9u);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h % 2001u) / 1000.0f - 1.0f;
}
}  // namespace

Vec3 EnemyAI::muzzlePoint() const {
  const Object* from = muzzle.get();
  return from ? from->position() : object().position() + Vec3(0, kShoulder, 0);
}

bool EnemyAI::readyToShoot() const { return shooter() && !aiming_ && engine().time().time >= nextShot_; }

bool EnemyAI::clearShot(Object& hero) const {
  auto* w = engine().service<physics::PhysicsWorld>();
  if (!w) return true;
  const Vec3 from = muzzlePoint();
  const Vec3 to = hero.position() + Vec3(0, kChest, 0);
  const Vec3 line = to - from;
  const float length = glm::length(line);
  if (length <= kLeanOut) return true;
  const auto hit = w->linecast(from + line * (kLeanOut / length), to, physics::kDefaultQueryMask, physics::QueryTriggers::Ignore);
  if (!hit || !hit->collider) return true;
  for (const Object* o = &hit->collider->object(); o; o = o->parent())
    if (o == &hero) return true;
  return false;
}

bool EnemyAI::shoot(Object& hero) {
  const double now = engine().time().time;
  if (!readyToShoot() || halted() || !clearShot(hero)) return false;
  nextShot_ = now + std::max(shotCooldown, shotWindUp);
  aiming_ = true;
  showAim(true);
  startSequence(aimAndFire(hero.position() + Vec3(0, kChest, 0)));
  return true;
}

Sequence EnemyAI::aimAndFire(Vec3 aim) {
  co_await wait(shotWindUp);
  showAim(false);
  // Disabled, frozen or felled during the wind-up: the shot never leaves.
  if (!aiming_) co_return;
  aiming_ = false;
  if (halted()) co_return;
  fire(aim);
}

void EnemyAI::fire(Vec3 aim) {
  const Vec3 at = muzzlePoint();
  const Vec3 line = aim - at;
  if (glm::dot(line, line) < 1e-6f) return;
  const float stray = glm::radians(shotSpread) * strayOf(object().serial(), shots_);
  const Vec3 dir = glm::angleAxis(stray, Vec3(0, 1, 0)) * glm::normalize(line);
  Object* shot = data::spawn(engine(), shotTemplate, at, glm::quatLookAtLH(dir, Vec3(0, 1, 0)));
  if (!shot) return;
  ++shots_;
  // Armed from this enemy: its base attack and its side, as its swing is.
  if (auto* v = shot->get<HitVolume>()) v->armFrom(&object());
  for (Object* child : shot->children())
    if (auto* v = child->get<HitVolume>()) v->armFrom(&object());
  if (auto* body = shot->get<physics::Rigidbody>()) body->velocity = dir * shotSpeed;
  if (shotLife > 0) engine().destroyAfter(shot, shotLife);
  inFlight_.push_back(shot->ref());
}

void EnemyAI::showAim(bool on) {
  if (Object* m = aimMarker.get(); m && m->activeSelf() != on) m->setActive(on);
}

void EnemyAI::tidyShots() {
  // A shot that struck someone is spent: it goes rather than fly on through them.
  std::erase_if(inFlight_, [&](const ObjectRef& r) {
    Object* s = r.get();
    if (!s) return true;
    const auto* v = s->get<HitVolume>();
    if (!v || v->hitCount() == 0) return false;
    engine().destroy(s);
    return true;
  });
}

}  // namespace bolt::kits::combat
