#pragma once
// HeroPilot: the autopilot's hands on the hero: which target to go for, the walk, the strikes.
#include <unordered_map>
#include <vector>

#include "app/autopilot_cars.h"
#include "app/autopilot_skill.h"
#include "app/autopilot_turret.h"
#include "platform/core/engine.h"

namespace bolt::app {

/// Steers the hero in play (the active object tagged "Player") every frame through the input
/// layer: the virtual axes "Horizontal"/"Vertical" relative to the camera the hero's controller
/// walks by, and taps of "Fire1". Every quarter second it picks the nearest live "Enemy" or
/// the nearest active objective marker (an enabled mini-map marker with a target) and a navmesh
/// path to it; it steps onto pick-ups and strikes enemies and fire-hit targets within reach.
/// The first time an enemy is near it presses the level's power button, once per level.
/// A target it cannot get closer to, or an objective that stays put after it was reached, is
/// left alone for a while. A hero with two bodies switches body now and then, through the
/// switch button its controls show ("bane_btn" / "tiger_btn"). Beside an enemy it also presses
/// the hero's special-move buttons in turn, those shown and usable, as a player would.
/// Its hand (`PilotHand`) sets how sharp it plays: a new target is acted on only after a
/// reaction time, the facing of a strike is off by a seeded error, taps and looks come slower,
/// and below a share of its health it walks to a heal pick-up first.
class HeroPilot {
 public:
  explicit HeroPilot(Engine& engine, PilotHand hand = PilotHand(PilotSkill{}, 1))
      : engine_(engine), hand_(hand), turret_(engine), cars_(engine) {}

  /// One frame of steering; `now` is game time.
  void tick(double now);
  /// Lets go of the stick (the run is over).
  void release();

  enum class Kind { None, Enemy, Objective, FireTarget };
  Kind targetKind() const { return kind_; }
  ObjectRef target() const { return target_; }

 private:
  struct Candidate {
    Object* object = nullptr;
    Kind kind = Kind::None;
    float distance = 0;
  };
  void choose(Object& hero, double now);
  void aimAt(Object& hero, Vec3 toTarget, double now);
  void collectObjectives(Object& o, Object& hero, std::vector<Candidate>& out) const;
  void replan(Object& hero, Object& target);
  Vec3 nextCorner(Object& hero, Vec3 goal) const;
  void steer(Object& hero, Vec3 direction, float magnitude);
  void restStick();
  void tapFire(double now);
  void useLevelPower();
  void switchBodyNowAndThen(double now);
  void useSpecialMove(double now);
  float reachOf(Object& hero) const;
  bool shunned(const Object& o, double now) const;
  void shun(ObjectRef o, double now, double seconds);

  Engine& engine_;
  PilotHand hand_;
  ObjectRef target_;
  Kind kind_ = Kind::None;
  std::vector<Vec3> path_;
  double nextChoice_ = 0;
  double nextFire_ = 0;
  double nextSpecial_ = 0;
  size_t nextMove_ = 0;  // the button to try first next time
  // progress toward the target: the best distance so far and when it last improved
  float bestDistance_ = 0;
  double lastProgress_ = 0;
  double arrivedAt_ = -1;
  double nextJump_ = 0;
  double nextSwitch_ = -1;
  double actAfter_ = 0;     // the reaction to the current target is over
  double nextAim_ = 0;      // when the facing error is drawn again
  float aimOffset_ = 0;
  std::unordered_map<uint64_t, double> shunnedUntil_;  // object serial -> game time
  bool stickSet_ = false;
  bool powerUsed_ = false;
  TurretPilot turret_;
  CarPilot cars_;
};

}  // namespace bolt::app
