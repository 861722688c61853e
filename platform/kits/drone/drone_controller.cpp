/*
 * Flies a drone by forces on its rigidbody and lets a hostile one shoot at the object tagged
 * Player. Each physics step fixedUpdate picks a wanted velocity and height from the hero in range,
 * the input axes or the patrol, in that order, and hands them to flightForce. The heading is then
 * turned towards the hero or the direction of flight. Apart from that, start launches firingLoop,
 * which calls fire at intervals, and update spins the rotors. Chasing and firing both ask
 * quarry(), so they agree on the target.
 */
#include "platform/kits/drone/drone_controller.h"

#include <cmath>
#include <span>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/data/scene_files.h"
#include "platform/input/input.h"
#include "platform/kits/drone/drone_flight.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bolt::kits::drone {

namespace {

// Height is left out, so a drone hovering above a point can still count as having reached it.
float flatDistance(Vec3 a, Vec3 b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }

Object* findDroneBelow(Object& o) {
  // An inactive object ends the search of its whole subtree.
  if (!o.activeInHierarchy() || o.pendingRemoval()) return nullptr;
  if (o.get<DroneController>()) return &o;
  for (Object* child : o.children())
    if (Object* d = findDroneBelow(*child)) return d;
  return nullptr;
}

}  // namespace

void DroneController::start() {
  // Kept from the start because path points are offsets from here, and it is the goal when there
  // is no route.
  home_ = object().position();
  yaw_ = object().eulerAngles().y;
  startSequence(firingLoop());
}

Object* DroneController::quarry() const {
  if (!hostile) return nullptr;
  Object* hero = engine().findWithTag("Player");
  // Looked up afresh on each call, so a hero who leaves the range or the scene is dropped at once.
  if (!hero || flatDistance(hero->position(), object().position()) > detectRange) return nullptr;
  return hero;
}

Vec3 DroneController::patrolGoal() {
  // Waypoint objects win over path; the offsets are used when no waypoints are listed.
  const size_t count = waypoints.empty() ? path.size() : waypoints.size();
  if (count == 0) return home_;
  // The index is a public field and the lists can change, so it is brought back into range before
  // use.
  if (currentWaypoint < 0 || static_cast<size_t>(currentWaypoint) >= count) currentWaypoint = 0;
  auto pointAt = [&](size_t i) -> Vec3 {
    if (waypoints.empty()) return home_ + path[i];
    Object* w = waypoints[i].get();
    return w ? w->position() : object().position();  // a missing waypoint is simply passed
  };
  Vec3 goal = pointAt(static_cast<size_t>(currentWaypoint));
  // Moves on by at most one point per call, wrapping at the end: with three points, index 2 goes
  // to (2 + 1) % 3 = 0. A missing waypoint stands at distance 0 from the drone, which is how it
  // gets passed.
  if (flatDistance(goal, object().position()) <= waypointRadius) {
    currentWaypoint = static_cast<int>((static_cast<size_t>(currentWaypoint) + 1) % count);
    goal = pointAt(static_cast<size_t>(currentWaypoint));
  }
  return goal;
}

void DroneController::fixedUpdate() {
  auto* body = object().get<physics::Rigidbody>();
  // Without a body that forces can move, the drone is not turned either.
  if (!body || !body->enabled() || body->isKinematic) return;
  const float dt = engine().time().fixedDeltaTime;
  const Vec3 here = object().position();

  Vec3 wanted(0);
  // A height in the world, not above the ground; a chase replaces it with one measured from the
  // hero.
  float height = hoverHeight;
  Vec3 faceTo(0);
  if (Object* hero = quarry()) {
    const Vec3 at = hero->position();
    height = at.y + chaseHeight;
    // Inside its distance it holds still over the street rather than backing off.
    if (flatDistance(at, here) > keepDistance) wanted = wantedVelocity(here, at, keepDistance + 3, maxSpeed);
    faceTo = at - here;
  } else if (steered) {
    if (auto* in = engine().service<input::Input>())
      wanted = Vec3(in->axis(horizontalAxis), 0, in->axis(verticalAxis)) * maxSpeed;
  } else {
    wanted = wantedVelocity(here, patrolGoal(), waypointRadius + 2, maxSpeed);
  }

  const FlightTuning tuning{maxSpeed, acceleration, liftStiffness, liftDamping, maxTilt};
  Vec3 gravity(0, -9.81f, 0);
  if (auto* world = physics::worldOf(engine())) gravity = world->gravity();
  // A body that feels no gravity must not have any counted in its flight force.
  if (!body->useGravity) gravity = Vec3(0);
  body->addForce(flightForce(tuning, body->mass, gravity, here, body->velocity, wanted, height));

  // With nothing to look at, or a hero straight above or below, the drone faces the way it is
  // moving.
  if (glm::length(Vec3(faceTo.x, 0, faceTo.z)) < 1e-3f) faceTo = body->velocity;
  // Below 0.3 the direction is too weak to trust, so the heading is kept and a hovering drone does
  // not twitch. The angle is 0 along +z and 90 degrees along +x.
  if (glm::length(Vec3(faceTo.x, 0, faceTo.z)) > 0.3f)
    yaw_ = turnTowards(yaw_, glm::degrees(std::atan2(faceTo.x, faceTo.z)), yawSpeed * dt);
  // The attitude is set outright each step, worked out from heading and velocity.
  object().setRotation(flightAttitude(yaw_, body->velocity, maxSpeed, maxTilt));
}

void DroneController::update() {
  // Degrees per second times frame time: 360 over 0.02 s is 7.2 degrees. Multiplying on the right
  // turns each rotor about its own axis, however it is mounted.
  const float turn = glm::radians(rotorSpeed * engine().time().deltaTime());
  for (const ObjectRef& r : rotors)
    if (Object* rotor = r.get()) rotor->setLocalRotation(rotor->localRotation() * glm::angleAxis(turn, Vec3(0, 1, 0)));
}

Sequence DroneController::firingLoop() {
  for (;;) {
    // Waits first, so no shot is fired on the starting frame. The minimum of 0.05 keeps a zero or
    // negative interval from firing without pause, and the field is read again every round.
    co_await wait(fireInterval > 0.05f ? fireInterval : 0.05f);
    fire();
  }
}

void DroneController::fire() {
  Object* hero = quarry();
  if (!hero || projectile.empty()) return;
  Object* from = muzzle.get() ? muzzle.get() : &object();
  const Vec3 at = from->position();
  // Measured in full from the muzzle, height included, unlike the detection range.
  if (glm::length(hero->position() - at) > fireRange) return;
  // Aims one unit above the hero's position.
  const Vec3 aim = hero->position() + Vec3(0, 1, 0) - at;
  // A vector of no length cannot be normalized.
  if (glm::length(aim) < 1e-3f) return;
  const Vec3 dir = glm::normalize(aim);
  const Quat facing = glm::quatLookAtLH(dir, Vec3(0, 1, 0));
  Object* shot = data::spawn(engine(), projectile, at, facing);
  if (!shot) return;
  // Counted once the projectile exists, so a failed spawn leaves the count alone.
  ++shotsFired;
  // By name, as the scene would: the hit volume belongs to the combat kit, which this kit does
  // not reach into. Arming from the drone gives the shot the drone's attack and its side.
  const Arg shooter = object().ref();
  shot->sendMessage("armFrom", std::span<const Arg>(&shooter, 1));
  // Direct children get the message too, so a hit volume one level down is armed; deeper ones are
  // not reached from here.
  for (Object* child : shot->children()) child->sendMessage("armFrom", std::span<const Arg>(&shooter, 1));
  if (auto* b = shot->get<physics::Rigidbody>()) b->velocity = dir * projectileSpeed;
  // With a life of zero or less, no timed removal is set here.
  if (projectileLife > 0) engine().destroyAfter(shot, projectileLife);
}

Object* findDrone(Engine& engine) {
  // Searches depth first in root order, a parent before its children, and answers the first match.
  for (Object* root : engine.activeScene().roots())
    if (Object* d = findDroneBelow(*root)) return d;
  return nullptr;
}

// As a registered operation, fire can also be called from outside firingLoop. It then ignores
// fireInterval, but its own checks on target, range and projectile still apply.
void DroneController::reflect() {
  Registry::get()
      .type<DroneController>("DroneController")
      .field("hoverHeight", &DroneController::hoverHeight)
      .field("maxSpeed", &DroneController::maxSpeed)
      .field("acceleration", &DroneController::acceleration)
      .field("liftStiffness", &DroneController::liftStiffness)
      .field("liftDamping", &DroneController::liftDamping)
      .field("maxTilt", &DroneController::maxTilt)
      .field("yawSpeed", &DroneController::yawSpeed)
      .field("waypoints", &DroneController::waypoints)
      .field("path", &DroneController::path)
      .field("waypointRadius", &DroneController::waypointRadius)
      .field("currentWaypoint", &DroneController::currentWaypoint)
      .field("steered", &DroneController::steered)
      .field("horizontalAxis", &DroneController::horizontalAxis)
      .field("verticalAxis", &DroneController::verticalAxis)
      .field("rotors", &DroneController::rotors)
      .field("rotorSpeed", &DroneController::rotorSpeed)
      .field("hostile", &DroneController::hostile)
      .field("chaseHeight", &DroneController::chaseHeight)
      .field("detectRange", &DroneController::detectRange)
      .field("keepDistance", &DroneController::keepDistance)
      .field("fireRange", &DroneController::fireRange)
      .field("fireInterval", &DroneController::fireInterval)
      .field("projectile", &DroneController::projectile)
      .field("muzzle", &DroneController::muzzle)
      .field("projectileSpeed", &DroneController::projectileSpeed)
      .field("projectileLife", &DroneController::projectileLife)
      .field("shotsFired", &DroneController::shotsFired)
      .op("fire", &DroneController::fire);
}

}  // namespace bolt::kits::drone
