#pragma once
// CarPilot: the autopilot at the wheel: it takes a parked car when the fight is far down the
// road, drives it along the navmesh and gets out near the enemies.
#include <vector>

#include "platform/core/engine.h"

namespace bolt::app {

/// While the nearest live "Enemy" is far (30 m and more) and a parked car's get-in zone (a
/// `Car_Condition`) stands near the hero, walks into the zone and presses the "CarIn_btn" it
/// shows. At the wheel (the object tagged "Player" is a drivable car) it drives through the
/// virtual axes, throttle on "Vertical" and steering on "Horizontal", along a navmesh path to
/// that enemy, and presses the shown "CarOut_btn" once it is near or stuck. A car it could not
/// reach within a while is left for good this level.
class CarPilot {
 public:
  explicit CarPilot(Engine& engine) : engine_(engine) {}

  /// Returns true while it has the hero's moves this frame (walking to a car, driving).
  bool tick(Object& hero, double now);

 private:
  bool drive(Object& car, double now);
  bool walkToCar(Object& hero, double now);
  bool press(std::string_view name);
  void setStick(float vertical, float horizontal);
  Vec3 nextCorner(Vec3 from, Vec3 goal, double now);

  Engine& engine_;
  std::vector<Vec3> path_;
  double nextPlan_ = 0;
  double walkingSince_ = -1;
  double drivingSince_ = -1;
  double lastMoving_ = 0;
  bool carsGivenUp_ = false;
  bool stickSet_ = false;
};

}  // namespace bolt::app
