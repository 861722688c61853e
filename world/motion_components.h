#pragma once
// The level's small movers: spin, bob, a push at start, a set rotation, a drift, a detached
// follower that outlives the scene, and a floating cube.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::physics {
class Rigidbody;
}

namespace bolt::world {

/// Spins about its own axes, degrees per second.
class RotateObjectC : public Component {
 public:
  float rotateX = 0;
  float rotateY = 5;
  float rotateZ = 0;

  void update() override;
  static void reflect();
};

/// Moves along its own axes and turns back every `duration` seconds.
class UpDownObjectC : public Component {
 public:
  float moveX = 0;
  float moveY = 5;
  float moveZ = 0;
  float wait = 0;
  float duration = 1;

  void update() override;
  static void reflect();
};

/// One push at start along `direction` (its own axes) on `target`, or on its own body.
class AutoAddForce : public Component {
 public:
  float force = 3500;
  CompRef<physics::Rigidbody> target;
  Vec3 direction{0, 0, -1};

  void start() override;
  static void reflect();
};

/// Sets its world rotation once, at start.
class AutoSetRotation : public Component {
 public:
  Vec3 rotationSet{0};

  void start() override { object().setEulerAngles(rotationSet); }
  static void reflect();
};

/// Drifts along one of its directions, drawn when it comes into being.
class MoveObject : public Component {
 public:
  std::vector<Vec3> MovementDirection;
  int index = 0;

  void created() override;
  void update() override;
  static void reflect();
};

/// Leaves its parent and the scene's lifetime, and goes when `player` does.
class Unparent : public Component {
 public:
  ObjectRef player;

  void start() override;
  void update() override;
  static void reflect();
};

/// Pushed up by a steady (0, 5, 0) every frame.
class cubemove : public Component {
 public:
  CompRef<physics::Rigidbody> rb;

  void start() override;
  void update() override;
  static void reflect();
};

void registerMotionComponents();

}  // namespace bolt::world
