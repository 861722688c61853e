#pragma once
// BaseMissile: what every homing missile shares (target choice, steering, speed ramp, the end).
#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/types.h"

namespace bolt::world {

/// How a missile picks its target among the objects tagged `tagTargetName`.
enum TargetType : int { targetFerstEnemy = 0, targetNearestEnemy = 1, targetRandomEnemy = 2 };

/// The building blocks a missile's flight step is made of. Flight runs in physics steps, so
/// every "step time" below is the physics step length. A missile ends (`activate` set, the
/// explosion template spawned, the object removed) on a contact that passes the ignore rules,
/// by its proximity fuse or when its life time runs out.
class BaseMissile : public Component {
 public:
  std::string tagTargetName = "Enemy";
  float damageAmount = 10.0f;
  bool damageOnTrigger = true;
  bool damageOnCollision = false;
  bool useGravity = false;
  float distanceToExplode = 0.0f;
  int typeOfTarget = targetFerstEnemy;
  float minDistance = 0.0f;
  float maxDistance = 100.0f;
  float lifeTime = 10.0f;
  float timeToSetTarget = 0.0f;
  float startSpeed = 60.0f;
  float MaxSpeed = 60.0f;
  float accelerationSpeed = 2.0f;
  float turnSpeed = 180.0f;
  float currentSpeed = 0.0f;
  float missileStability = 0.0f;
  TemplateRef explosion;
  ObjectRef SelectedTarget;
  ObjectRef nearestTarget;
  Vec3 direction{0, 0, 1};
  bool addTarget = false;
  float time = 0.0f;
  float offSet = 0.0f;
  bool activate = false;
  Vec3 diference{0};

  virtual void TargetEnemy();
  virtual void TargetNearestEnemy(float bandMin, float bandMax);
  virtual void TargetRandomEnemy();
  virtual void PersuitTarget3D();
  virtual void PersuitTargetZX();
  virtual void Accelerate(float accel);
  virtual void ExplodeByDistance(float fuse);
  virtual void EndLifeByTime();
  virtual void MissileContact();
  virtual void UseGravity(bool on);
  virtual void RemoveForces(bool on);
  void onTriggerEnter(Component& other) override;
  void onCollisionEnter(const Collision& c) override;

  /// The choice `typeOfTarget` names (the nearest one within `minDistance`..`maxDistance`).
  void chooseTarget();

  static void reflect();

 protected:
  /// The shared ignore rules and damage of a contact; false when the contact is ignored.
  bool strikes(Object& other);
  void steerTowards(Vec3 wanted);
  void moveForward();
  float stepTime() const;
};

/// Whether `missile` ignores a touch of `other`: spent, both "Missile", or a "Player".
bool ignoresContact(bool spent, const std::string& missileTag, const std::string& otherTag);

}  // namespace bolt::world
