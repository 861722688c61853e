#pragma once
// The movement rules of the hero's projectiles. Each sits beside the kit's hit volume on the
// spawned object: the volume deals the damage, these move, attach and end the projectile.
#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/physics/contact_interest.h"

namespace bolt::kits::combat {
class HitVolume;
}

namespace bolt::combat {

/// A straight shot: flies along its own rotation of `relativeDirection` at `Speed` and lives
/// `duration` seconds; a "Wall" stops it, with its hit effect (and the volume's explosion when
/// it explodes on impact).
class BulletShotC : public Component, public physics::ContactInterest {
 public:
  float Speed = 20;
  Vec3 relativeDirection{0, 0, 1};
  float duration = 1;
  std::string shooterTag = "Player";
  TemplateRef hitEffect;
  /// Turns the shot to its shooter's facing before its first move. The hero's moves place their
  /// shots "with no rotation", which would send every one along the world's forward axis
  /// whichever way the hero faces; a template that flies sets this.
  bool aimWithShooter = false;

  void start() override;
  void update() override;
  void onTriggerEnter(Component& other) override;
  Tags contactTags() const override;

  static void reflect();

 private:
  void aimAlongShooter(Object& self);
  // Counted here rather than scheduled: hundreds of shots in flight would each hold a timer.
  float age_ = 0;
  // The shooter is armed in after the copy is placed, so the aim waits for the first move.
  bool aimed_ = false;
  // The world direction of flight, worked out again only when something other than the shot's
  // own move turned or moved it (or its parent), or the direction field changed.
  Vec3 heading_{0};
  Vec3 headingFrom_{0};
  uint32_t headingVersion_ = 0;
  bool headingKnown_ = false;
};

/// An effect that travels with its shooter (swings, breath): attached to the volume's shooter
/// at the shooter's depth, removed after `duration`; a "Wall" ends it unless it penetrates.
class BulletSetParentC : public Component, public physics::ContactInterest {
 public:
  float duration = 1;
  bool penetrate = false;
  TemplateRef hitEffect;
  bool setRotation = false;
  Vec3 rotationSetTo{0};

  void start() override;
  void onTriggerEnter(Component& other) override;
  Tags contactTags() const override;

  static void reflect();
};

/// A sub-projectile of a spread: hits as hard as its `master` and for the same side.
class BulletChildGetDamageC : public Component {
 public:
  ObjectRef master;

  void start() override;
  static void reflect();
};

/// A tank shell that keeps pushing along the aim of the gun marked "tank_direction_car".
class Car_direction : public Component {
 public:
  ObjectRef tank_location;

  void update() override;
  static void reflect();
};

/// The same for the robot form's gun, marked "tank_direction_robot".
class robot_direction : public Component {
 public:
  ObjectRef tank_location;

  void update() override;
  static void reflect();
};

}  // namespace bolt::combat
