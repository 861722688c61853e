#pragma once
// RaycastVehicle: Bullet's raycast car hung on a Rigidbody of the world, for the vehicle kit.
#include <memory>
#include <span>

#include "platform/core/types.h"

namespace bolt::physics {

class PhysicsWorld;
class Rigidbody;

/// Where a wheel hangs: its centre with the spring at rest length, in the chassis object's
/// frame (forward +z, up +y), and whether it steers.
struct WheelMount {
  Vec3 center{0};
  bool steers = false;
};

/// The springs and tyres, shared by all wheels. Stiffness and damping are per unit of chassis
/// mass (Bullet's convention), so a heavier car keeps the same ride.
struct Suspension {
  float radius = 0.35f;
  float restLength = 0.3f;
  float travel = 0.2f;  ///< metres the spring may compress or extend from rest
  float stiffness = 30.0f;
  float compressionDamping = 2.3f;
  float relaxationDamping = 3.3f;
  float grip = 2.0f;            ///< tyre friction against the spring's load
  float rollInfluence = 0.1f;   ///< 1: side forces at the contact, 0: at the centre of mass
  bool operator==(const Suspension&) const = default;
};

/// What one wheel does now, in the chassis object's frame.
struct WheelState {
  Vec3 center{0};
  float steering = 0;  ///< radians, positive to the right
  float rotation = 0;  ///< radians rolled forward, accumulated
  bool grounded = false;
};

/// Not a component: the vehicle kit's car owns one and steps it from its fixed update, before the
/// world steps, so the wheels' impulses join that step. `bind` every step: it rebuilds the
/// Bullet vehicle when the world rebuilt the body or the suspension changed (wheel spin is
/// kept), and answers false while the body is not built, when the other calls do nothing.
/// The wheels' rays skip the chassis and every trigger.
class RaycastVehicle {
 public:
  RaycastVehicle();
  ~RaycastVehicle();
  RaycastVehicle(const RaycastVehicle&) = delete;
  RaycastVehicle& operator=(const RaycastVehicle&) = delete;

  bool bind(PhysicsWorld& world, Rigidbody& chassis, std::span<const WheelMount> wheels, const Suspension& suspension);
  /// Per wheel: steering in radians (steering wheels only), engine force and brake in newtons.
  void control(int wheel, float steering, float engineForce, float brakeForce);
  /// Casts the wheels' rays and applies spring, drive and tyre impulses for a step of `dt`.
  void step(float dt);
  /// Speed along the chassis' forward axis (m/s, negative backwards), as of the last step.
  float forwardSpeed() const;
  int wheelCount() const;
  WheelState wheel(int i) const;
  /// Keeps the chassis awake while someone drives it.
  void wake();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bolt::physics
