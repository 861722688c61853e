/*
 * Steers the `DrivableCar` on the same object along a list of waypoints. Each fixed step moves on
 * past reached waypoints, takes the bearing to the current one as steering, and picks a speed from
 * the steering, the coming corner and the room ahead. The difference from the car's speed becomes
 * throttle, coasting or handbrake, handed over through `setControls`. A car marked `driven` is
 * left alone.
 */
#include "platform/kits/vehicle/traffic_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/vehicle/drivable_car.h"
#include "platform/physics/physics_world.h"

namespace bolt::kits::vehicle {

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// The turn between two directions on the ground, 0 to pi.
float turnBetween(Vec3 a, Vec3 b) {
  a = flat(a);
  b = flat(b);
  // A vector this short has no direction and would normalize to garbage; 0 reads as straight on.
  if (glm::length(a) < 1e-4f || glm::length(b) < 1e-4f) return 0;
  // Rounding can carry the dot product just past 1, where acos gives NaN.
  return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

}  // namespace

DrivableCar* TrafficDriver::car() const { return object().get<DrivableCar>(); }

void TrafficDriver::advance(Vec3 flatPosition) {
  const int count = static_cast<int>(waypoints.size());
  // At most one pass per waypoint, else a loop with all its points missing or within reach would
  // never end. Missing points are skipped like reached ones. `currentWaypoint` must already be a
  // valid index.
  for (int guard = 0; guard < count; ++guard) {
    Object* target = waypoints[static_cast<size_t>(currentWaypoint)].get();
    if (target && glm::length(flat(target->position()) - flatPosition) > arriveRadius) return;
    if (currentWaypoint + 1 < count) ++currentWaypoint;
    else if (loop) currentWaypoint = 0;
    else return;
  }
}

float TrafficDriver::roadSpeed(const Object* target, float steerShare) const {
  float want = glm::mix(cruiseSpeed, cornerSpeed, std::clamp(steerShare, 0.0f, 1.0f));
  const int count = static_cast<int>(waypoints.size());
  const bool last = currentWaypoint + 1 >= count;
  if (last && !loop) {
    const float left = glm::length(flat(target->position() - object().position()));
    // The speed reaches zero at the arrival radius, not at the point: with radius 3 and
    // `slowDistance` 12, 9 metres left gives half of `cruiseSpeed`.
    return std::min(want, cruiseSpeed * std::clamp((left - arriveRadius) / slowDistance, 0.0f, 1.0f));
  }
  // A looping route of one point finds itself here; its zero-length next leg counts as no turn.
  const Object* after = waypoints[static_cast<size_t>(last ? 0 : currentWaypoint + 1)].get();
  if (!after) return want;
  const Vec3 toTarget = target->position() - object().position();
  const float distance = glm::length(flat(toTarget));
  if (distance > slowDistance) return want;
  const float turn = turnBetween(toTarget, after->position() - target->position());
  // A quarter turn or more counts as the full corner; 45 degrees lands halfway, so cruise 10 and
  // corner 4 give 7.
  const float sharp = std::clamp(turn / (glm::pi<float>() * 0.5f), 0.0f, 1.0f);
  return std::min(want, glm::mix(cruiseSpeed, cornerSpeed, sharp));
}

float TrafficDriver::clearShare() {
  physics::PhysicsWorld* world = physics::worldOf(engine());
  if (!world) return 1;
  const Vec3 ahead = object().forward();
  // The ray starts `bumper` ahead of the car's position, so hit distances count from there.
  const Vec3 from = object().position() + ahead * bumper + Vec3(0, 0.7f, 0);
  const auto hit = world->raycast(from, ahead, lookAhead, physics::kDefaultQueryMask, physics::QueryTriggers::Ignore);
  if (!hit) {
    blocked = false;
    return 1;
  }
  // Slowing in proportion to the room left would only creep up on the stop line: within a
  // metre of it the car brakes and waits.
  const float room = hit->distance - stopDistance;
  blocked = room <= 1.0f;
  if (blocked) return 0;
  // With `lookAhead` 12 and `stopDistance` 3, a hit at 7.5 leaves 4.5 of 9 metres, so half speed;
  // a hit at 4 or nearer blocks. The floor of 0.1 keeps the divisor positive when the two settings
  // meet.
  return std::clamp(room / std::max(lookAhead - stopDistance, 0.1f), 0.0f, 1.0f);
}

void TrafficDriver::fixedUpdate() {
  DrivableCar* c = car();
  if (!c || c->driven) return;
  if (waypoints.empty()) {
    c->setControls(0, 0, true);
    return;
  }
  // The index is a public field and the list may have shrunk, so it is brought into range before
  // `advance` uses it.
  currentWaypoint = std::clamp(currentWaypoint, 0, static_cast<int>(waypoints.size()) - 1);
  advance(flat(object().position()));
  const Object* target = waypoints[static_cast<size_t>(currentWaypoint)].get();
  if (!target) {
    c->setControls(0, 0, true);
    return;
  }
  // In the car's own frame x is right and z forward, so the angle below is 0 straight ahead and
  // positive to the right. With a 32 degree lock, a target 16 degrees right gives steer 0.5.
  const Vec3 local = glm::inverse(object().rotation()) * (target->position() - object().position());
  const float angle = std::atan2(local.x, local.z);
  const float steer = std::clamp(angle / glm::radians(std::max(c->maxSteerAngle, 1.0f)), -1.0f, 1.0f);
  // `clearShare` also refreshes `blocked`, so it has to run on this path even when the road speed
  // is zero.
  const float want = roadSpeed(target, std::abs(steer)) * clearShare();
  const float gap = want - c->speed;
  // Throttle in proportion to what is missing; brake only when well over, coast in between.
  const bool stop = want < 0.05f || gap < -1.5f;
  // Wanting 10 m/s, a car at 8.5 gets throttle 0.5, one at 11 coasts and one at 12 brakes.
  c->setControls(stop ? 0.0f : std::clamp(gap / 3.0f, 0.0f, 1.0f), steer, stop);
}

void TrafficDriver::reflect() {
  Registry::get()
      .type<TrafficDriver>("TrafficDriver")
      .field("waypoints", &TrafficDriver::waypoints)
      .field("loop", &TrafficDriver::loop)
      .field("cruiseSpeed", &TrafficDriver::cruiseSpeed)
      .field("cornerSpeed", &TrafficDriver::cornerSpeed)
      .field("arriveRadius", &TrafficDriver::arriveRadius)
      .field("slowDistance", &TrafficDriver::slowDistance)
      .field("lookAhead", &TrafficDriver::lookAhead)
      .field("stopDistance", &TrafficDriver::stopDistance)
      .field("bumper", &TrafficDriver::bumper)
      .field("currentWaypoint", &TrafficDriver::currentWaypoint)
      .field("blocked", &TrafficDriver::blocked);
}

}  // namespace bolt::kits::vehicle
