#include "world/missile_flight.h"

#include <algorithm>
#include <cmath>

namespace bolt::world {

Quat lookRotation(Vec3 direction) {
  const Vec3 f = glm::normalize(direction);
  // Straight up or down has no "up" of its own; any horizontal one will do.
  const Vec3 up = std::abs(f.y) > 0.9999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  return glm::quatLookAtLH(f, up);
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  const float cosHalf = std::min(1.0f, std::abs(glm::dot(from, to)));
  const float angle = glm::degrees(2.0f * std::acos(cosHalf));
  if (angle <= maxDegrees || angle < 1e-4f) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

Quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)); }

}  // namespace bolt::world
