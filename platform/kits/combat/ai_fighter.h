#pragma once
// AiFighter: what the enemy and the companion AI share: a sheet, an agent, a swing, a face.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/types.h"
#include "platform/kits/combat/surround.h"

namespace bolt::anim { class Animator; }
namespace bolt::nav { class NavAgent; }

namespace bolt::kits::combat {

class Combatant;

/// A weak hold on the Combatant of some object: null once that component or its object is
/// gone. Cheaper than `combatantOf` every frame, which casts every component of the object.
class SheetRef {
 public:
  /// Holds the first Combatant of `o` (none when `o` is null or has none).
  Combatant* bind(Object* o);
  Combatant* get() const { return sheet_ && handle_.get() ? sheet_ : nullptr; }
  /// The object it was bound to, bound or not.
  ObjectRef owner() const { return owner_; }

 private:
  ObjectRef owner_;
  ComponentHandle handle_;
  Combatant* sheet_ = nullptr;
};

/// Whether a fighting character is out of the fight: its sheet is dead or at 0 health (a
/// defeated hero keeps its sheet at 0 until revived). An object without a sheet never is.
bool defeated(const Combatant* sheet);

/// The shared body of the kit's AI characters: it walks on its object's NavAgent (asking for a
/// new path at most every `repathInterval`, and only when the goal moved or the agent stands
/// short of it), turns to face what
/// it fights, and swings `attackVolume` (a HitVolume, usually an inactive child in front of
/// it) with a cooldown, armed from its own Combatant. Fighters of one tag that chase the same
/// target share a Surround of places around it: each closes in toward its own place, so a mob
/// spreads around its target instead of piling onto it, and those on outer rings wait there
/// for room further in. It stands still while its sheet is frozen or dead or
/// `GlobalConditions::freezeAll` holds, and shows idle, run, attack, hit and death on an
/// Animator when there is one. Abstract: EnemyAI and CompanionAI choose the goals.
class AiFighter : public Component {
 public:
  /// The HitVolume switched on for each swing; null: the fighter cannot attack.
  ObjectRef attackVolume;
  /// Distance (between object origins, across the ground) from which a swing may start.
  float attackRange = 2.0f;
  /// Seconds from the start of one swing to the earliest next one.
  float attackCooldown = 1.5f;
  /// Wind-up: seconds from the start of the swing until the volume switches on.
  float attackDelay = 0.3f;
  /// Seconds the volume stays on.
  float attackActive = 0.2f;
  /// How far past `attackRange` a target may step before the fighter follows again.
  float rangeSlack = 0.5f;
  /// A swing starts only when the target is within this many degrees of straight ahead.
  float attackAngle = 45.0f;
  /// Degrees per second it turns toward its target while standing.
  float turnSpeed = 360.0f;
  /// Seconds between two path requests; the crowd steers along the last path in between.
  float repathInterval = 0.25f;
  /// A new path is asked for only when the goal moved further than this from the last one.
  float repathTolerance = 0.5f;
  /// The object whose Animator shows the states; null: the first Animator at or below this object.
  ObjectRef model;
  std::string idleState = "Idle";
  std::string runState = "Run";
  std::string attackState = "Attack";
  std::string hitState = "Hit";
  std::string deathState = "Death";
  /// Animator booleans kept in step with walking (empty: not set), for machines whose
  /// locomotion transitions read them.
  std::string movingBool = "moving";
  std::string runningBool = "running";

  void start() override;
  /// Reacts to the sheet, stands while halted, else lets the derived AI decide.
  void update() override;
  /// Gives up its place around its target.
  void onDisable() override;

  /// Starts a swing at once if the cooldown allows and nothing halts the fighter; answers
  /// whether it started (range and facing are the caller's business).
  bool Attack();
  /// Read: swings started so far.
  int attacks() const { return attacks_; }
  /// Whether the fighter may not act this frame (frozen, dead, or everything frozen).
  bool halted();

  static void reflectBase();

 protected:
  enum class Moving { Still, Running };

  /// One frame's decision of a fighter that is in the fight and free to act.
  virtual void think() = 0;

  /// This object's own sheet (looked up again when it went away), or null.
  Combatant* sheet();
  nav::NavAgent* agent();
  /// Walks toward `goal`, asking for a path only as the interval and tolerance allow.
  void moveTo(Vec3 goal);
  /// Stands where it is (the agent keeps no momentum).
  void standStill();
  /// Closes in on `target` toward its place around it. Holding a striking place (the innermost
  /// ring) and within `attackRange` on the side of its place, it stands, faces the target and
  /// swings when the cooldown allows; it chases again only past `attackRange` + `rangeSlack`,
  /// so a target at the edge does not make it stop and start every frame. At a place further
  /// out it waits turned toward the target and does not strike, even when the target comes
  /// near. A place off the navmesh (in a wall, over a ledge) sends it straight at the target,
  /// to strike as it did before places existed. A fighter that engages nothing in a frame
  /// gives its place up.
  void engage(Object& target);
  /// Turns about the vertical toward `point` by at most the turn speed; answers whether it
  /// now faces it within `attackAngle`.
  bool face(Vec3 point);
  /// Whether it faces `point` within `attackAngle` already.
  bool facing(Vec3 point) const;
  /// The squared distance across the ground (heights ignored) to `point`.
  float flatDistance2(Vec3 point) const;
  /// Keeps a place around `target` for a fighter standing at `from` (its bearing from the
  /// target): joins the target's surround, closes in now and then, lets the surround follow.
  void holdPlace(Object& target, float from);
  /// Whether a fighter at bearing `from` stands on the side of its place (a little past its
  /// edge while `striking`).
  bool onItsSide(float from, bool striking) const;
  /// Where its place is for a target at `at`; notes whether the place is off the mesh.
  Vec3 placePoint(Vec3 at);
  /// Whether the navmesh reaches `point` (true when there is no mesh at all).
  bool walkable(Vec3 point) const;
  /// Shows a hit when health dropped since the last call and the death state once the sheet
  /// is dead or at 0 health; answers whether the fighter is out of the fight.
  bool reactToSheet();
  void setMoving(Moving m);
  /// Plays the idle or run state once a swing or a hit has finished showing.
  void showLocomotion();
  /// The frame's scaled time step.
  float dt() const;

 private:
  anim::Animator* animator();
  /// The turn about the vertical (radians, -pi to pi) that would face `point`; `current` gets
  /// the heading now.
  float turnToward(Vec3 point, float* current) const;
  void play(const std::string& state);
  /// Stays still while a swing or a hit is showing, so locomotion does not cut it short.
  bool acting() const;
  Sequence swing();
  /// The surround of the target shared with the fighters of this tag chasing it, or a new one.
  std::shared_ptr<Surround> surroundOf(Object& target);

  CompRef<nav::NavAgent> agent_;
  SheetRef sheet_;
  CompRef<anim::Animator> animator_;
  bool animatorLooked_ = false;
  Vec3 lastGoal_{0};
  bool hasGoal_ = false;
  double nextRepath_ = 0;
  double nextAttack_ = 0;
  double actingUntil_ = 0;
  int lastHealth_ = -1;
  bool showedDeath_ = false;
  bool stopped_ = false;
  bool inReach_ = false;
  SurroundPlace place_;
  double nextCloseIn_ = 0;
  Vec3 checkedPlace_{0};       // where the place was when the mesh was last asked about it
  bool placeChecked_ = false;
  bool atPlace_ = false;       // waiting at a place further out
  bool straight_ = false;      // its place is off the mesh: it goes straight for the target
  bool engaged_ = false;       // engage() ran in this frame's decision
  Moving moving_ = Moving::Still;
  bool locomotionShown_ = true;  // the animator starts in its own default state
  int attacks_ = 0;
};

}  // namespace bolt::kits::combat
