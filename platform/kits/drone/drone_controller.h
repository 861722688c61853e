#pragma once
// DroneController: a hovering drone on a rigid body that patrols, is steered, or hunts the hero.
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/types.h"

namespace bolt {
class Engine;
}

namespace bolt::physics {
class Rigidbody;
}

namespace bolt::kits::drone {

/// On the drone's object, beside a dynamic `Rigidbody` (freezeRotation on: the controller owns
/// the attitude). Every physics step it works out a wanted horizontal velocity and pushes the
/// body towards it with forces, while a lift holds the hover height; the drone yaws towards
/// where it is going and leans into its speed. What it wants depends on its mode:
/// - patrol: towards the next of `waypoints` (objects) or, without them, of `path` (offsets from
///   where the drone started), at `hoverHeight`, wrapping after the last;
/// - `steered`: the virtual axes `horizontalAxis` / `verticalAxis` as world x / z at full speed;
/// - `hostile`: while the active object tagged "Player" is within `detectRange`, it closes in to
///   `keepDistance` at `chaseHeight` above the hero and fires `projectile` every `fireInterval`
///   within `fireRange` (the copy's hit volumes armed from the drone); otherwise it patrols.
/// The drone is shot down through whatever status sheet the scene gives it (the sheet removes
/// its object); the controller itself knows nothing of health.
class DroneController : public Component {
 public:
  float hoverHeight = 6;
  float maxSpeed = 8;
  float acceleration = 3;
  float liftStiffness = 6;
  float liftDamping = 4;
  float maxTilt = 18;
  float yawSpeed = 180;

  std::vector<ObjectRef> waypoints;
  std::vector<Vec3> path;
  float waypointRadius = 1.5f;
  int currentWaypoint = 0;

  bool steered = false;
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  std::vector<ObjectRef> rotors;
  float rotorSpeed = 1440;

  bool hostile = false;
  float chaseHeight = 1.8f;
  float detectRange = 30;
  float keepDistance = 2.5f;
  float fireRange = 16;
  float fireInterval = 1.5f;
  TemplateRef projectile;
  ObjectRef muzzle;
  float projectileSpeed = 16;
  float projectileLife = 3;
  /// Read: shots fired since the drone started.
  int shotsFired = 0;

  void start() override;
  void update() override;
  void fixedUpdate() override;

  /// The hero while it is hunted (hostile and in range), else null.
  Object* quarry() const;
  /// Fires one shot at the hero when there is one (the firing loop calls this).
  void fire();

  static void reflect();

 private:
  Sequence firingLoop();
  Vec3 patrolGoal();

  Vec3 home_{0};
  float yaw_ = 0;
};

/// The first active object of the running scene that carries a drone controller, or null.
Object* findDrone(Engine& engine);

}  // namespace bolt::kits::drone
