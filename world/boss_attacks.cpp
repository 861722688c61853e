/*
 * Runs a boss's special attacks beside its ordinary AI. A sequence started once alternates pauses
 * with attacks, a ring slam for a near hero or a fan of shots for a far one, while the frame
 * update watches health to call drones, enrage and grow the ring's fill. The two meet in shared
 * fields: layRing stores the ring, its time and the slamming flag, update reads them, and the
 * sequence clears the flag when the warning ends. Spawned rings and shots have their hit volumes
 * armed with the boss as shooter.
 */
#include "world/boss_attacks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/combat/enemy_ai.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/rigidbody.h"

namespace bolt::world {

namespace {

// The ring outlives its warning a little so its flash reads; it is removed even if the boss
// falls mid-warning and never strikes.
constexpr float kRingLinger = 0.35f;
constexpr float kDroneSide = 3.5f;
constexpr float kDroneHeight = 4;

// A volume with its own `totalDamage` keeps that amount (a shot lighter than the boss's fist)
// and only takes the boss as its shooter; the others arm from the boss's attack.
void arm(kits::combat::HitVolume& v, Object& shooter) {
  if (v.totalDamage > 0) {
    v.shooter = shooter.ref();
    v.shooterTag = shooter.tag();
  } else {
    v.armFrom(&shooter);
  }
}

// Every volume on the object and below it, so a template may put it on a child.
void armAll(Object& o, Object& shooter) {
  for (auto* v : o.getAll<kits::combat::HitVolume>()) arm(*v, shooter);
  for (Object* child : o.children()) armAll(*child, shooter);
}

// Searches depth first and returns the first volume found, the object's own before those of its
// children.
kits::combat::HitVolume* volumeOf(Object& o) {
  if (auto* v = o.get<kits::combat::HitVolume>()) return v;
  for (Object* child : o.children())
    if (auto* v = volumeOf(*child)) return v;
  return nullptr;
}

Object* childNamed(Object& o, std::string_view name) {
  for (Object* child : o.children())
    if (child->name() == name) return child;
  return nullptr;
}

}  // namespace

void BossAttacks::start() {
  sheet_.bind(&object());
  startSequence(attackLoop());
}

float BossAttacks::healthShare() const {
  const kits::combat::Combatant* s = sheet_.get();
  // A missing sheet reads as full health, which keeps the boss from enraging, and a maximum of 0
  // never reaches the division.
  if (!s || s->maximumHealth() <= 0) return 1;
  return std::clamp(static_cast<float>(s->currentHealth()) / static_cast<float>(s->maximumHealth()), 0.0f, 1.0f);
}

void BossAttacks::update() {
  if (kits::combat::defeated(sheet_.get())) return;
  const float share = healthShare();
  // dronesCalled is also the index of the next threshold, so the list must run from high to low; a
  // higher value placed later waits behind the lower one. The loop catches up after a big hit:
  // with 0.7 and 0.4, a drop from 0.8 to 0.3 makes both calls in one frame.
  while (static_cast<size_t>(dronesCalled) < droneThresholds.size() &&
         share <= droneThresholds[static_cast<size_t>(dronesCalled)]) {
    callDrones();
    ++dronesCalled;
  }
  if (!enraged && share <= 0.5f) enrage();
  if (Object* ring = ring_.get(); ring && slamming) {
    if (Object* fill = childNamed(*ring, "Fill")) {
      // The fill reaches full size just as the warning ends: with a 2 s warning it stands at 0.25
      // after half a second. The floor of 0.05 keeps its scale from starting at zero.
      const float grown = std::clamp(static_cast<float>(engine().time().time - ringLaid_) / slamWarning, 0.05f, 1.0f);
      const Vec3 s = fill->localScale();
      fill->setLocalScale(Vec3(grown, s.y, grown));
    }
  }
}

Object* BossAttacks::hero() {
  Object* best = nullptr;
  // The best distance starts at engageRadius, so it doubles as the range limit. A hero exactly on
  // the limit counts, and of two equally near the later one wins.
  float nearest = engageRadius;
  for (Object* o : engine().findAllWithTag(targetTag)) {
    if (kits::combat::defeated(kits::combat::combatantOf(*o))) continue;
    const float d = glm::length(o->position() - object().position());
    if (d <= nearest) {
      nearest = d;
      best = o;
    }
  }
  return best;
}

Sequence BossAttacks::attackLoop() {
  for (;;) {
    // Each `continue` below comes back to this wait, so a turn without a target costs a pause
    // instead of spinning. The length is picked as the wait begins; enraging during it shortens
    // only the next one.
    co_await wait(enraged ? enragedPause : attackPause);
    if (kits::combat::defeated(sheet_.get())) continue;
    Object* target = hero();
    if (!target) continue;
    const Vec3 apart = target->position() - object().position();
    // Height is left out here although hero() measures the full distance, so a hero high above the
    // boss still draws a slam.
    if (std::hypot(apart.x, apart.z) > slamRange) {
      fireVolley(*target);
      continue;
    }
    Object* ring = layRing();
    if (!ring) continue;
    // Nothing between this call and its release leaves the loop, so the hold is lifted even when
    // the boss falls during the warning.
    holdStill(true);
    co_await wait(slamWarning);
    holdStill(false);
    slamming = false;
    // The ring is resolved again because the pointer from before the wait may be stale. A boss
    // defeated meanwhile does not strike.
    if (Object* still = ring_.get(); still && !kits::combat::defeated(sheet_.get())) strikeRing(*still);
  }
}

Object* BossAttacks::layRing() {
  if (slam.empty()) return nullptr;
  const Vec3 at = object().position();
  Object* ring = data::spawn(engine(), slam, Vec3(at.x, at.y + 0.05f, at.z), Quat(1, 0, 0, 0));
  if (!ring) return nullptr;
  // The same number sets the scale and the blast radius below, so the visible ring matches the
  // damage only if the template has a radius of 1.
  ring->setLocalScale(Vec3(slamRadius, 1, slamRadius));
  if (auto* volume = volumeOf(*ring)) {
    arm(*volume, object());
    volume->bombHit.enable = true;
    volume->bombHit.bombRadius = slamRadius;
  }
  engine().destroyAfter(ring, slamWarning + kRingLinger);
  ring_ = ring->ref();
  ringLaid_ = engine().time().time;
  slamming = true;
  return ring;
}

void BossAttacks::strikeRing(Object& ring) {
  if (auto* volume = volumeOf(ring)) volume->ExplosionDamage();
  ++slamsDone;
}

void BossAttacks::fireVolley(const Object& target) {
  if (volleyShot.empty() || volleyCount <= 0) return;
  const Vec3 from = object().position() + Vec3(0, muzzleHeight, 0);
  const Vec3 aim = target.position() + Vec3(0, 1, 0) - from;
  // A target point at the muzzle gives no direction, and normalising it would fail.
  if (glm::length(aim) < 1e-3f) return;
  const Vec3 dir = glm::normalize(aim);
  // The fan is centred on the aim: five shots over 40 degrees are 10 apart, at -20, -10, 0, 10 and
  // 20. A single shot flies straight, which also avoids dividing by zero.
  const float step = volleyCount > 1 ? volleySpread / static_cast<float>(volleyCount - 1) : 0;
  for (int i = 0; i < volleyCount; ++i) {
    const float yaw = volleyCount > 1 ? glm::radians(-volleySpread / 2 + step * static_cast<float>(i)) : 0.0f;
    const Vec3 d = glm::angleAxis(yaw, Vec3(0, 1, 0)) * dir;
    Object* shot = data::spawn(engine(), volleyShot, from, glm::quatLookAtLH(d, Vec3(0, 1, 0)));
    if (!shot) continue;
    armAll(*shot, object());
    if (auto* body = shot->get<physics::Rigidbody>()) body->velocity = d * shotSpeed;
    // With a shotLife of 0 or less no timed removal is set.
    if (shotLife > 0) engine().destroyAfter(shot, shotLife);
  }
  ++volleysFired;
}

void BossAttacks::callDrones() {
  // Without a template nothing spawns, but update still counts the call and moves on to the next
  // threshold.
  if (drone.empty()) return;
  const Vec3 at = object().position();
  const Vec3 side = object().rotation() * Vec3(1, 0, 0);
  for (int i = 0; i < dronesPerCall; ++i) {
    const float sign = i % 2 == 0 ? 1.0f : -1.0f;
    // Integer division pairs the drones, one on each side: i from 0 to 3 gives 3.5, -3.5, 7 and -7
    // along the boss's own x axis.
    const float reach = kDroneSide * static_cast<float>(1 + i / 2);
    data::spawn(engine(), drone, at + side * (sign * reach) + Vec3(0, kDroneHeight, 0), object().rotation());
  }
}

void BossAttacks::enrage() {
  // The factors multiply the live values, so a second call would compound them: 1.5 twice makes
  // 2.25. update checks this flag to enrage only once.
  enraged = true;
  if (auto* agent = object().get<nav::NavAgent>()) agent->speed *= enragedSpeed;
  if (auto* ai = object().get<kits::combat::EnemyAI>()) ai->attackCooldown *= enragedCooldown;
}

// The wind-up of a slam is the boss planting its feet: no chase, no swing until it lands.
void BossAttacks::holdStill(bool hold) {
  // Release enables the AI and frees the agent outright; it does not restore an earlier state, so
  // an AI disabled elsewhere would come back on.
  if (auto* ai = object().get<kits::combat::EnemyAI>()) ai->setEnabled(!hold);
  if (auto* agent = object().get<nav::NavAgent>()) agent->isStopped = hold;
}

void BossAttacks::reflect() {
  Registry::get()
      .type<BossAttacks>("BossAttacks")
      .field("bossName", &BossAttacks::bossName)
      .field("targetTag", &BossAttacks::targetTag)
      .field("engageRadius", &BossAttacks::engageRadius)
      .field("attackPause", &BossAttacks::attackPause)
      .field("enragedPause", &BossAttacks::enragedPause)
      .field("slam", &BossAttacks::slam)
      .field("slamRange", &BossAttacks::slamRange)
      .field("slamRadius", &BossAttacks::slamRadius)
      .field("slamWarning", &BossAttacks::slamWarning)
      .field("volleyShot", &BossAttacks::volleyShot)
      .field("volleyCount", &BossAttacks::volleyCount)
      .field("volleySpread", &BossAttacks::volleySpread)
      .field("shotSpeed", &BossAttacks::shotSpeed)
      .field("shotLife", &BossAttacks::shotLife)
      .field("muzzleHeight", &BossAttacks::muzzleHeight)
      .field("drone", &BossAttacks::drone)
      .field("droneThresholds", &BossAttacks::droneThresholds)
      .field("dronesPerCall", &BossAttacks::dronesPerCall)
      .field("enragedSpeed", &BossAttacks::enragedSpeed)
      .field("enragedCooldown", &BossAttacks::enragedCooldown)
      .field("enraged", &BossAttacks::enraged)
      .field("dronesCalled", &BossAttacks::dronesCalled)
      .field("slamsDone", &BossAttacks::slamsDone)
      .field("volleysFired", &BossAttacks::volleysFired)
      .field("slamming", &BossAttacks::slamming);
}

}  // namespace bolt::world
