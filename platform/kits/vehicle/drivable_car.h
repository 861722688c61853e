#pragma once
// DrivableCar: an arcade car on the physics layer's raycast vehicle.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/types.h"
#include "platform/physics/raycast_vehicle.h"

namespace bolt::kits::vehicle {

/// On a car object with a Rigidbody and its BoxCollider (the chassis). `wheels` are child
/// objects in the order front left, front right, rear left, rear right; the first two steer.
/// Each wheel hangs where its object stands when the car first steps (the spring at rest
/// length) and its object is turned and spun to match the wheel from then on.
///
/// The controls `throttle` (-1..1), `steer` (-1..1, right positive) and `brake` (the
/// handbrake: stops, never reverses) are read from the player's input every step while
/// `driven`; otherwise whoever drives the car (the traffic driver, the driver) writes them.
/// Negative throttle brakes while the car rolls forward and reverses once it has stopped.
/// With no throttle it slows by `coastDrag` and, once stopped, holds its brakes (parked).
class DrivableCar : public Component {
 public:
  bool driven = false;
  std::vector<ObjectRef> wheels;

  // Springs and tyres.
  float wheelRadius = 0.35f;
  float suspensionRestLength = 0.3f;
  float suspensionTravel = 0.2f;
  float suspensionStiffness = 30.0f;   ///< per unit of chassis mass
  float suspensionDamping = 2.3f;      ///< while compressing
  float suspensionRelaxation = 3.3f;   ///< while extending
  float grip = 2.2f;
  float rollInfluence = 0.1f;

  // Drive.
  float engineForce = 9000.0f;   ///< newtons over all four wheels
  float reverseForce = 5000.0f;
  float brakeForce = 12000.0f;
  float coastDrag = 700.0f;      ///< newtons slowing it while it rolls with no throttle
  float topSpeed = 25.0f;        ///< m/s
  float reverseSpeed = 8.0f;
  float maxSteerAngle = 32.0f;   ///< degrees at a standstill
  float steerAtTopSpeed = 0.4f;  ///< share of the lock left at top speed, so it turns crisply without spinning
  float steerRate = 180.0f;      ///< degrees per second the front wheels turn
  float downforce = 4.0f;        ///< newtons per (m/s)² pressing the car down
  float uprightAssist = 6.0f;    ///< 1/s² per radian of tilt, so it lands on its wheels
  std::string brakeButton = "Jump";

  // Controls.
  float throttle = 0.0f;
  float steer = 0.0f;
  bool brake = false;

  // Read.
  float speed = 0.0f;  ///< m/s along the car's forward axis
  int groundedWheels = 0;

  void fixedUpdate() override;
  void update() override;

  void setControls(float throttleValue, float steerValue, bool handbrake);
  void setDriven(bool on) { driven = on; }

  const physics::RaycastVehicle& vehicle() const { return vehicle_; }

  static void reflect();

 private:
  void readInput();
  void captureMounts();
  physics::Suspension suspension() const;
  void drive(float dt);
  void assist();

  physics::RaycastVehicle vehicle_;
  std::vector<physics::WheelMount> mounts_;
  std::vector<Quat> wheelBase_;
  std::vector<ObjectRef> mounted_;
  float steerAngle_ = 0.0f;  // radians the front wheels point now
};

}  // namespace bolt::kits::vehicle
