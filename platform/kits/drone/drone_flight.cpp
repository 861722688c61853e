#include "platform/kits/drone/drone_flight.h"

#include <algorithm>
#include <cmath>

namespace bolt::kits::drone {

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

Vec3 wantedVelocity(Vec3 from, Vec3 goal, float arrive, float maxSpeed) {
  const Vec3 to = flat(goal - from);
  const float distance = glm::length(to);
  if (distance < 1e-4f) return Vec3(0);
  const float speed = maxSpeed * std::min(1.0f, distance / std::max(arrive, 0.01f));
  return to / distance * speed;
}

Vec3 flightForce(const FlightTuning& t, float mass, Vec3 gravity, Vec3 position, Vec3 velocity, Vec3 wanted,
                 float height) {
  Vec3 capped = flat(wanted);
  if (const float s = glm::length(capped); s > t.maxSpeed) capped *= t.maxSpeed / s;
  const Vec3 horizontal = (capped - flat(velocity)) * t.acceleration;
  // The lift carries the weight and springs towards the hover height; the damping keeps it from
  // bobbing.
  const float lift = -gravity.y + (height - position.y) * t.liftStiffness - velocity.y * t.liftDamping;
  return mass * Vec3(horizontal.x, lift, horizontal.z);
}

Quat flightAttitude(float yawDegrees, Vec3 velocity, float maxSpeed, float maxTilt) {
  const Quat yaw = glm::angleAxis(glm::radians(yawDegrees), Vec3(0, 1, 0));
  const Vec3 v = flat(velocity);
  const float speed = glm::length(v);
  if (speed < 1e-3f || maxSpeed <= 0) return yaw;
  // Lean about the axis across the travel: the nose dips towards where it is going.
  const Vec3 axis = glm::normalize(glm::cross(Vec3(0, 1, 0), v));
  const float lean = glm::radians(maxTilt) * std::min(1.0f, speed / maxSpeed);
  return glm::angleAxis(lean, axis) * yaw;
}

float turnTowards(float current, float target, float step) {
  float delta = std::remainder(target - current, 360.0f);
  delta = std::clamp(delta, -step, step);
  return current + delta;
}

}  // namespace bolt::kits::drone
