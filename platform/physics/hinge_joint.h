#pragma once
// HingeJoint: a rotating axle between a body and the world or another body, with a motor.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/types.h"

namespace bolt::physics {

/// The motor of a hinge: it drives the relative spin towards `targetVelocity` (degrees per
/// second) with at most `force` (newton metres).
struct JointMotor {
  float targetVelocity = 0.0f;
  float force = 0.0f;
};

/// Hinges the Rigidbody on its own object about `axis` through `anchor` (both in the object's
/// frame) to `connectedBody` (an object with a Rigidbody) or, when that is null, to the world
/// where the anchor stands when the joint is built. `useMotor` switches the motor on and off
/// at any time. `angle` and `velocity` (degrees, degrees per second) read the last step.
class HingeJoint : public Component {
 public:
  ObjectRef connectedBody;
  Vec3 anchor{0};
  Vec3 axis{1, 0, 0};
  bool useMotor = false;
  JointMotor motor;
  float angle = 0.0f;
  float velocity = 0.0f;

  void onEnable() override;
  void onDisable() override;
  void destroyed() override;

  void SetMotor(bool on) { useMotor = on; }

  static void reflect();

 private:
  friend class PhysicsWorld;
  int32_t worldId_ = -1;
};

}  // namespace bolt::physics
