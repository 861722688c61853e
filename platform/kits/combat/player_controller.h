#pragma once
// PlayerController: the hero's walking, jumping, basic combo, guard, dodge and numbered skills.
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::input { class Input; }
namespace bolt::physics { class CharacterMover; }

namespace bolt::kits::combat {

class Combatant;

/// One numbered skill: a template spawned in front of the hero (its hit volumes are armed by
/// the hero), or a hit volume on the hero switched on for `activeTime`, or both.
struct SkillSlot {
  std::string name;
  TemplateRef spawn;
  /// Where the copy appears; null: in front of the hero at `spawnOffset` (hero-local).
  ObjectRef spawnPoint;
  Vec3 spawnOffset{0, 1, 1};
  /// A volume (usually a child of the hero) armed and switched on for `activeTime`.
  ObjectRef hitVolume;
  float activeTime = 0.3f;
  int manaCost = 0;
  float cooldown = 1.0f;
  /// Animator state played when the skill fires (empty: none).
  std::string animState;
  /// Operation sent to the hero's own components right after the skill fired (empty: none).
  std::string afterMessage;
};

/// Reads the input layer each frame and moves the hero on its CharacterMover relative to the
/// camera. Nothing is read while `GlobalConditions::freezeAll`/`freezePlayer` hold or the
/// sheet says the hero is not controllable; a frozen sheet stops movement but gravity still
/// applies; a silenced one refuses skills. Skills are numbered from 1 (`skills[n - 1]`), and key "n" fires skill n. An enabled
/// controller on an object tagged "Player" is the hero in play (`GlobalConditions::mainPlayer`).
class PlayerController : public Component {
 public:
  float walkSpeed = 4.0f;
  float runSpeed = 8.0f;
  float jumpSpeed = 7.0f;
  float gravity = 20.0f;
  /// Degrees per second the hero turns toward its walking direction.
  float turnSpeed = 720.0f;
  /// The camera walking is relative to; null: the object tagged "MainCamera", else world axes.
  ObjectRef camera;
  /// The model whose Animator plays the states; null: this object.
  ObjectRef model;
  std::string runKey = "left shift";
  std::string guardKey = "q";
  std::string guardButton = "Guard";
  /// Passed to "GuardUp" (the guard animation; empty: the sheet's default timing).
  std::string guardAnim;
  std::string dodgeKey = "c";  // "left ctrl" is one of Fire1's keys
  std::string dodgeButton = "Dodge";

  /// Hit volumes of the three combo hits (usually children in front of the hero); a missing
  /// entry reuses the first.
  std::vector<ObjectRef> comboVolumes;
  /// Seconds from the press to the hit volume switching on, per combo hit.
  std::vector<float> comboDelay{0.15f, 0.15f, 0.2f};
  /// Seconds the volume stays on.
  float comboActive = 0.2f;
  /// A press within this long after a hit's volume went off continues the combo.
  float comboWindow = 0.5f;
  /// Seconds one combo hit takes before the next may start.
  std::vector<float> comboDuration{0.4f, 0.4f, 0.6f};

  float dodgeSpeed = 12.0f;
  float dodgeTime = 0.3f;
  float dodgeCooldown = 0.6f;

  std::vector<SkillSlot> skills;
  /// The companion this hero summoned (one at a time).
  ObjectRef pet;

  /// Soft lock: an attack or a skill turns the hero towards the enemy (tagged `enemyTag`, with
  /// a living Combatant) within `softLockRange` metres, the nearest in front of it, else the
  /// nearest behind; at `softLockTurnSpeed` degrees per second, at once when it is nearer than
  /// `softLockSnapDistance`. A range of 0 turns it off.
  std::string enemyTag = "Enemy";
  float softLockRange = 4.0f;
  float softLockTurnSpeed = 900.0f;
  float softLockSnapDistance = 1.0f;

  void start() override;
  void onEnable() override;
  void update() override;
  void onDisable() override;

  /// Fires skill `n` (from 1, as the keys); false when it does not exist, is cooling down, the hero is
  /// silenced, frozen by a condition, or lacks the mana.
  bool fireSkill(int n);
  /// Starts or continues the basic combo; false when the hero may not attack now.
  bool attack();
  /// A short dash along the walking direction (or forward) with the dodge window on.
  bool dodge();
  /// Sends "GuardUp" to the hero's components.
  void guard();

  /// Read: the step of the combo playing (1..3), 0 when none.
  int comboStep() const { return comboStep_; }
  bool dodging() const { return dodgeLeft_ > 0; }
  float skillCooldownLeft(int n) const;
  /// Hero velocity of the last frame (world units per second).
  Vec3 velocity() const { return velocity_; }
  /// The animator state the controller asked for last.
  const std::string& animState() const { return anim_; }
  /// The enemy the hero is turning towards after an attack (null once it faces it).
  Object* softLockTarget() const { return softLock_.get(); }

  static void reflect();

 private:
  bool mayAct() const;
  Combatant* sheet() const;
  Object* cameraObject() const;
  Object* volumeFor(int step) const;
  void playState(const std::string& state);
  void setVolume(Object* volume, bool on);
  void updateMovement(input::Input* in, float dt, bool act);
  void updateCombo(float dt);
  void updateDodge(float dt);
  void updateSkills(float dt);
  void beginCombo(int step);
  void endDodge();
  void switchOffVolumes();
  Object* pickSoftLock() const;
  void lockOn();
  void updateSoftLock(float dt);
  void turnTowards(Vec3 direction, float maxDegrees);

  physics::CharacterMover* mover_ = nullptr;
  Vec3 velocity_{0};
  float verticalSpeed_ = 0;
  float airborne_ = 0;  // seconds since the mover last stood on ground
  Vec3 lastMoveDir_{0, 0, 1};
  // combo: the step playing, time into it, whether another press is queued
  int comboStep_ = 0;
  int lastCombo_ = 0;
  float comboTime_ = 0;
  float sinceCombo_ = 1e9f;
  bool comboQueued_ = false;
  bool comboVolumeOn_ = false;
  bool comboVolumeDone_ = false;
  bool volumesStale_ = false;
  ObjectRef comboVolume_;
  float dodgeLeft_ = 0;
  float dodgeCooldownLeft_ = 0;
  Vec3 dodgeDir_{0};
  std::vector<float> cooldownLeft_;
  std::vector<float> skillActiveLeft_;
  std::string anim_;
  ObjectRef softLock_;
};

}  // namespace bolt::kits::combat
