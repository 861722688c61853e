#pragma once
// Rigidbody: mass, velocity and forces for the object it sits on.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/types.h"

namespace bolt::physics {

/// How `addForce` and `addTorque` treat their vector.
enum class ForceMode : uint8_t {
  Force,           ///< newtons, spread over the next step (divided by mass)
  Impulse,         ///< an instant push in newton seconds (divided by mass)
  VelocityChange,  ///< added to the velocity as it is, whatever the mass
  Acceleration,    ///< metres per second squared over the next step, whatever the mass
};

/// Makes its object a rigid body of the physics world. Its shape is the first box, sphere or
/// capsule collider on the same object (without one it still moves but touches nothing).
/// Dynamic bodies write their pose back to the object after every step; a kinematic body
/// (and a teleport of a dynamic one) follows the object. Fields may be written at any time;
/// the world picks the changes up before the next step. `velocity` and `angularVelocity`
/// (radians per second) read what the last step left. Forces wait for the next step and are
/// dropped after it; a kinematic body ignores them.
class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  /// A body that may not sleep keeps being simulated at rest (benchmarks, always-moving props).
  bool canSleep = true;
  Vec3 velocity{0};
  Vec3 angularVelocity{0};

  void onEnable() override;
  void onDisable() override;
  void destroyed() override;

  /// A force in world axes, applied at the centre of mass.
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// A force in the object's own axes.
  void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// A torque in world axes (Impulse and Force go through the inertia, the others do not).
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  /// Switching kinematic on drops the linear and angular velocity (and any waiting force).
  void setKinematic(bool on);
  /// Whether the world has put the body to sleep (false without a world).
  bool isSleeping() const;
  void wakeUp();

  // Registered operations: three numbers, as game code and the driver call them.
  void AddForce(float x, float y, float z) { addForce({x, y, z}, ForceMode::Force); }
  void AddImpulse(float x, float y, float z) { addForce({x, y, z}, ForceMode::Impulse); }
  void AddVelocityChange(float x, float y, float z) { addForce({x, y, z}, ForceMode::VelocityChange); }
  void AddAcceleration(float x, float y, float z) { addForce({x, y, z}, ForceMode::Acceleration); }
  void AddRelativeForce(float x, float y, float z) { addRelativeForce({x, y, z}, ForceMode::Force); }
  void AddTorque(float x, float y, float z) { addTorque({x, y, z}, ForceMode::Force); }
  void SetKinematic(bool on) { setKinematic(on); }
  void WakeUp() { wakeUp(); }

  /// The body's slot in the world while it is registered, else -1 (for the world only).
  int32_t worldId() const { return worldId_; }

  static void reflect();

 private:
  friend class PhysicsWorld;
  int32_t worldId_ = -1;
  // What waits for the next step: world-axis sums, converted with the mass at that step.
  Vec3 pendingForce_{0};
  Vec3 pendingAcceleration_{0};
  Vec3 pendingImpulse_{0};
  Vec3 pendingVelocityChange_{0};
  Vec3 pendingTorque_{0};
  Vec3 pendingAngularAcceleration_{0};
  Vec3 pendingAngularImpulse_{0};
  Vec3 pendingAngularVelocityChange_{0};
  bool hasPending_ = false;
};

}  // namespace bolt::physics
