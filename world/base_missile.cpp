/*
 * Supplies the steps from which a homing missile's flight is built: choosing a target by tag,
 * turning and moving, gaining speed, and ending. The steps talk through fields rather than
 * arguments: EndLifeByTime advances the age that the target choices wait for, the choices fill
 * SelectedTarget, and the pursuit and fuse steps read it. Contacts, fuse and age all end in
 * MissileContact, whose flag makes later contacts and fuse checks do nothing.
 */
#include "world/base_missile.h"

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/physics/rigidbody.h"
#include "world/hit_point.h"
#include "world/missile_flight.h"

namespace bolt::world {

bool ignoresContact(bool spent, const std::string& missileTag, const std::string& otherTag) {
  // A contact that arrives after the missile has ended must not deal its damage a second time.
  if (spent) return true;
  if (missileTag == "Missile" && otherTag == "Missile") return true;
  return otherTag == "Player";
}

float BaseMissile::stepTime() const { return engine().time().fixedDeltaTime; }

void BaseMissile::TargetEnemy() {
  // A target that still resolves is kept; the search runs again only once it is gone.
  if (time < timeToSetTarget || SelectedTarget.get()) return;
  if (Object* first = engine().findWithTag(tagTargetName)) SelectedTarget = first->ref();
}

// Unlike the other two choices, this one searches on every call, so the target can change in
// flight. When no candidate lies in the band, nearestTarget keeps its earlier value and the
// missile goes on after that object.
void BaseMissile::TargetNearestEnemy(float bandMin, float bandMax) {
  if (time < timeToSetTarget) return;
  const Vec3 at = object().position();
  // Distances are compared squared, which saves a square root per candidate: a band of 0 to 100
  // becomes 0 to 10000, both ends included.
  const float min2 = bandMin * bandMin, max2 = bandMax * bandMax;
  float best = std::numeric_limits<float>::infinity();
  Object* nearest = nullptr;
  Object* last = nullptr;
  // Every step, over every candidate: locals only inside the loop, the fields once after it.
  engine().forEachWithTag(tagTargetName, [&](Object& candidate) {
    const Vec3 d = candidate.position() - at;
    const float d2 = glm::dot(d, d);
    if (d2 >= min2 && d2 <= max2 && d2 < best) {
      best = d2;
      nearest = &candidate;
    }
    last = &candidate;
  });
  if (last) diference = last->position() - at;
  if (nearest) nearestTarget = nearest->ref();
  SelectedTarget = nearestTarget;
}

void BaseMissile::TargetRandomEnemy() {
  if (time < timeToSetTarget || SelectedTarget.get()) return;
  int count = 0;
  engine().forEachWithTag(tagTargetName, [&](Object&) { ++count; });
  if (count == 0) return;
  // The second pass counts the pick down and takes the candidate that meets 0. With three
  // candidates and a pick of 1 the test sees 1, 0 and -1, so the second one is chosen.
  int pick = engine().random().range(0, count);
  engine().forEachWithTag(tagTargetName, [&](Object& candidate) {
    if (pick-- == 0) SelectedTarget = candidate.ref();
  });
}

void BaseMissile::chooseTarget() {
  switch (typeOfTarget) {
    case targetFerstEnemy: TargetEnemy(); break;
    case targetNearestEnemy: TargetNearestEnemy(minDistance, maxDistance); break;
    case targetRandomEnemy: TargetRandomEnemy(); break;
    // typeOfTarget is a plain int, so a number outside the enum is possible and leaves the target
    // as it is.
    default: break;
  }
}

void BaseMissile::steerTowards(Vec3 wanted) {
  // On top of its target the missile has no heading to turn to, and normalising a zero vector
  // would give NaN. The limit is a squared length, so it stands for a distance of 1e-6.
  if (glm::dot(wanted, wanted) < 1e-12f) return;
  direction = glm::normalize(wanted);
  // `direction` takes the wanted heading at once, while the object's turn is limited by turnSpeed
  // times the step: 180 with a 0.02 s step gives 3.6. moveForward follows the object's own
  // forward, not `direction`.
  object().setRotation(rotateTowards(object().rotation(), lookRotation(direction), turnSpeed * stepTime()));
}

void BaseMissile::moveForward() { object().translate(object().forward() * (currentSpeed * stepTime())); }

void BaseMissile::PersuitTarget3D() {
  // The random shift is drawn anew each step, so the aim point jitters within offSet of the
  // target. Without a target the missile keeps its heading and still moves.
  if (Object* target = SelectedTarget.get())
    steerTowards(target->position() - object().position() + engine().random().insideUnitSphere() * offSet);
  moveForward();
}

void BaseMissile::PersuitTargetZX() {
  if (Object* target = SelectedTarget.get()) {
    const Vec3 to = target->position() - object().position();
    // Dropping the height makes the wanted heading level. Straight above or below the target this
    // vector is zero, and steerTowards leaves the rotation alone.
    steerTowards({to.x, 0.0f, to.z});
  }
  moveForward();
}

void BaseMissile::Accelerate(float accel) {
  // A negative speed would make moveForward go backwards, so the ramp starts from 0.
  if (currentSpeed < 0) currentSpeed = 0;
  // No clamp: the last increment may pass MaxSpeed, and a speed at MaxSpeed never changes.
  if (currentSpeed < MaxSpeed) currentSpeed += stepTime() * accel;
}

void BaseMissile::ExplodeByDistance(float fuse) {
  Object* target = SelectedTarget.get();
  // The sign has to be tested here because the comparison below squares the fuse, and -2 would
  // otherwise act like 2.
  if (fuse <= 0 || !target || activate) return;
  const Vec3 to = target->position() - object().position();
  if (glm::dot(to, to) <= fuse * fuse) MissileContact();
}

void BaseMissile::EndLifeByTime() {
  time += stepTime();
  if (time > lifeTime) MissileContact();
}

void BaseMissile::MissileContact() {
  // The flag goes up before the spawn, so a contact set off by the explosion finds the missile
  // already spent.
  activate = true;
  if (!explosion.empty()) data::spawn(engine(), explosion, object().position(), object().rotation());
  object().destroy();
}

void BaseMissile::UseGravity(bool on) {
  if (auto* body = object().get<physics::Rigidbody>()) body->useGravity = on;
}

void BaseMissile::RemoveForces(bool on) {
  // This switches the body to kinematic and back; it does not clear forces or velocity itself.
  if (auto* body = object().get<physics::Rigidbody>()) body->setKinematic(on);
}

// True means that the contact counts, not that damage was dealt: an object without a HitPoint,
// touched by a missile without a hit volume, still ends the missile.
bool BaseMissile::strikes(Object& other) {
  if (ignoresContact(activate, object().tag(), other.tag())) return false;
  if (auto* meter = other.get<HitPoint>()) {
    meter->ApplyDamage(damageAmount);
  } else if (auto* volume = object().getInChildren<kits::combat::HitVolume>(true)) {
    // A fighter of the combat kit has no meter: the missile's own (disabled) hit volume carries
    // the blow, so the sheet's defence and popups apply as to any other hit.
    volume->strike(other);
  }
  return true;
}

void BaseMissile::onTriggerEnter(Component& other) {
  // strikes deals the damage as it answers, so the flag must be tested before it.
  if (damageOnTrigger && strikes(other.object())) MissileContact();
}

void BaseMissile::onCollisionEnter(const Collision& c) {
  if (damageOnCollision && c.collider && strikes(c.collider->object())) MissileContact();
}

void BaseMissile::reflect() {
  Registry::get()
      .type<BaseMissile>("BaseMissile")
      .field("tagTargetName", &BaseMissile::tagTargetName)
      .field("damageAmount", &BaseMissile::damageAmount)
      .field("damageOnTrigger", &BaseMissile::damageOnTrigger)
      .field("damageOnCollision", &BaseMissile::damageOnCollision)
      .field("useGravity", &BaseMissile::useGravity)
      .field("distanceToExplode", &BaseMissile::distanceToExplode)
      .field("typeOfTarget", &BaseMissile::typeOfTarget)
      .field("minDistance", &BaseMissile::minDistance)
      .field("maxDistance", &BaseMissile::maxDistance)
      .field("lifeTime", &BaseMissile::lifeTime)
      .field("timeToSetTarget", &BaseMissile::timeToSetTarget)
      .field("startSpeed", &BaseMissile::startSpeed)
      .field("MaxSpeed", &BaseMissile::MaxSpeed)
      .field("accelerationSpeed", &BaseMissile::accelerationSpeed)
      .field("turnSpeed", &BaseMissile::turnSpeed)
      .field("currentSpeed", &BaseMissile::currentSpeed)
      .field("missileStability", &BaseMissile::missileStability)
      .field("explosion", &BaseMissile::explosion)
      .field("SelectedTarget", &BaseMissile::SelectedTarget)
      .field("nearestTarget", &BaseMissile::nearestTarget)
      .field("direction", &BaseMissile::direction)
      .field("addTarget", &BaseMissile::addTarget)
      .field("time", &BaseMissile::time)
      .field("offSet", &BaseMissile::offSet)
      .field("activate", &BaseMissile::activate)
      .field("diference", &BaseMissile::diference)
      .op("TargetEnemy", &BaseMissile::TargetEnemy)
      .op("TargetNearestEnemy", &BaseMissile::TargetNearestEnemy)
      .op("TargetRandomEnemy", &BaseMissile::TargetRandomEnemy)
      .op("PersuitTarget3D", &BaseMissile::PersuitTarget3D)
      .op("PersuitTargetZX", &BaseMissile::PersuitTargetZX)
      .op("Accelerate", &BaseMissile::Accelerate)
      .op("ExplodeByDistance", &BaseMissile::ExplodeByDistance)
      .op("EndLifeByTime", &BaseMissile::EndLifeByTime)
      .op("MissileContact", &BaseMissile::MissileContact)
      .op("UseGravity", &BaseMissile::UseGravity)
      .op("RemoveForces", &BaseMissile::RemoveForces);
}

}  // namespace bolt::world
