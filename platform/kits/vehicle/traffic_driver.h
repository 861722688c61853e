#pragma once
// TrafficDriver: drives the DrivableCar on its object along waypoints, as city traffic does.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/types.h"

namespace bolt::kits::vehicle {

class DrivableCar;

/// Steers for `waypoints[currentWaypoint]` and moves on within `arriveRadius` of it (after the
/// last, back to the first when `loop`, else it stops there). Keeps `cruiseSpeed`, slows towards
/// `cornerSpeed` as the next corner nears (by how sharply the road turns there) and while
/// steering hard, and watches ahead with a ray from its front bumper: it slows for anything
/// within `lookAhead` and stops between `stopDistance` and a metre more short of it (`blocked`
/// while it waits there). The ray
/// skips triggers and layer 2, as queries do. The car must not be `driven`.
class TrafficDriver : public Component {
 public:
  std::vector<ObjectRef> waypoints;
  bool loop = true;
  float cruiseSpeed = 10.0f;
  float cornerSpeed = 5.0f;
  float arriveRadius = 4.0f;
  float slowDistance = 14.0f;
  float lookAhead = 14.0f;
  float stopDistance = 4.0f;
  float bumper = 2.2f;  ///< from the car's origin to its front, where the ray starts
  int currentWaypoint = 0;
  bool blocked = false;

  void fixedUpdate() override;

  static void reflect();

 private:
  /// The speed the road allows here, before anything ahead is counted.
  float roadSpeed(const Object* target, float steerShare) const;
  /// How much of the road speed the way ahead allows (0 stops).
  float clearShare();
  void advance(Vec3 flatPosition);

  DrivableCar* car() const;
};

}  // namespace bolt::kits::vehicle
