#pragma once
// The missile variants: each changes the standard missile's flight profile or its end.
#include <vector>

#include "platform/core/asset_ref.h"
#include "world/missile_script.h"

namespace bolt::world {

/// Drops along its own down axis until `activateMissile`, then hunts with a wobble of 2.
class AirToAir : public MissileScript {
 public:
  float activateMissile = 0.0f;
  float fallSpeed = 10.0f;

  void start() override;
  void fixedUpdate() override;
  static void reflect();
};

/// Flies as the standard missile and releases `missile` every `spawnTimeTic` seconds of
/// physics time between ages `startSpawn` and `spawnCarrierTime`.
class Carrier : public MissileScript {
 public:
  float startSpawn = 1.0f;
  float spawnTimeTic = 1.0f;
  float spawnCarrierTime = 5.0f;
  bool mirror = false;
  TemplateRef missile;
  Vec3 spawAngle{0};
  float timeTemp = 0.0f;

  void start() override;
  void update() override;
  static void reflect();
};

/// Climbs slowing by 20 per second, picks its target at the apex, drops for `timeInactive`,
/// then dives. Needs `startSpeed` below `MaxSpeed`: at `MaxSpeed` the climb never slows.
class JavelinMissile : public MissileScript {
 public:
  float timeInactive = 0.0f;
  float temporalTime = 0.0f;

  void start() override;
  void fixedUpdate() override;
  static void reflect();
};

/// Hugs the ground in the horizontal plane: speeds up over ground, sinks where there is none.
class LowFlyMissile : public MissileScript {
 public:
  float fallSpeed = 10.0f;
  int whatIsGround = -1;
  float distanceToGround = 1.0f;

  void start() override;
  void fixedUpdate() override;
  static void reflect();
};

/// Splits into `numberToSpaw` copies of `missile` when `activateOthersTime` of frame time ran out.
class RacemeMissile : public MissileScript {
 public:
  TemplateRef missile;
  int numberToSpaw = 10;
  float activateOthersTime = 1.0f;
  Vec3 m_Position{0};
  Quat m_Rotation{1, 0, 0, 0};

  void start() override;
  void update() override;
  void Split();
  static void reflect();
};

/// On a contact, leaves a spawner behind that launches missiles with one ricochet fewer.
class Ricochet : public MissileScript {
 public:
  int numberOfJump = 0;
  TemplateRef spawner;

  void onTriggerEnter(Component& other) override;
  void onCollisionEnter(const Collision& c) override;
  static void reflect();

 private:
  void bounce(Object& other);
};

/// Every end (contact, fuse, age) also spawns each of `spawn` where the missile was.
class SpawnMissile : public MissileScript {
 public:
  std::vector<TemplateRef> spawn;
  Vec3 rotation{0};
  Vec3 m_Position{0};

  void MissileContact() override;
  static void reflect();
};

void registerMissileVariants();

}  // namespace bolt::world
