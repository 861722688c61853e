#pragma once
// BossAttacks: the city boss's own moves on top of its melee swing: the slam, the volley, the
// drone calls and the rage at half health.
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/kits/combat/ai_fighter.h"

namespace bolt::world {

/// Every `attackPause` seconds (`enragedPause` once enraged) while the hero (`targetTag`) is
/// within `engageRadius`: a hero within `slamRange` gets the ground slam, one further off the
/// volley.
/// - Slam: a copy of `slam` (a ring whose HitVolume carries the area hit) is laid at the boss's
///   feet, scaled to `slamRadius`; the boss stands still for `slamWarning` seconds while the
///   ring's "Fill" grows, then the ring's volume, armed from the boss, deals its
///   `ExplosionDamage` within `slamRadius`. A hero that left the ring is not hit.
/// - Volley: `volleyCount` copies of `volleyShot`, armed from the boss, fanned over
///   `volleySpread` degrees around the line to the hero at `shotSpeed`, removed after
///   `shotLife`.
/// - Drones: each time the health share falls to an entry of `droneThresholds` (0.75, 0.5,
///   0.25), `dronesPerCall` copies of `drone` appear beside it; a deep hit that passes several
///   entries calls each of them once.
/// - Rage: at half health or below it is `enraged` once: its agent runs `enragedSpeed` times
///   as fast and its melee cooldown is `enragedCooldown` times as long.
/// The boss's damage all goes through the combat kit's volumes and its own status sheet; its
/// defeat is the sheet's.
class BossAttacks : public Component {
 public:
  std::string bossName = "THE WARDEN";
  std::string targetTag = "Player";
  float engageRadius = 24;
  float attackPause = 4;
  float enragedPause = 2.4f;

  TemplateRef slam;
  float slamRange = 6;
  float slamRadius = 5;
  float slamWarning = 1.4f;

  TemplateRef volleyShot;
  int volleyCount = 5;
  float volleySpread = 48;
  float shotSpeed = 12;
  float shotLife = 3;
  /// Height above the boss's origin the shots leave from.
  float muzzleHeight = 2.6f;

  TemplateRef drone;
  std::vector<float> droneThresholds{0.75f, 0.5f, 0.25f};
  int dronesPerCall = 2;

  float enragedSpeed = 1.35f;
  float enragedCooldown = 0.6f;

  /// Read: what it has done so far.
  bool enraged = false;
  int dronesCalled = 0;
  int slamsDone = 0;
  int volleysFired = 0;
  /// Read: a slam is being warned of.
  bool slamming = false;

  void start() override;
  void update() override;

  /// The share of health left, 0 .. 1 (1 without a sheet).
  float healthShare() const;

  static void reflect();

 private:
  Sequence attackLoop();
  Object* hero();
  void enrage();
  void callDrones();
  Object* layRing();
  void strikeRing(Object& ring);
  void fireVolley(const Object& target);
  void holdStill(bool hold);

  kits::combat::SheetRef sheet_;
  ObjectRef ring_;
  double ringLaid_ = 0;
};

}  // namespace bolt::world
