#pragma once
// EnemyAI: finds the hero, chases it on the navmesh and strikes it with a cooldown; with a shot
// template it also fires at the hero from range, and its tactic says how it closes in.
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/kits/combat/ai_fighter.h"

namespace bolt::kits::combat {

/// An enemy's behaviour: it notices the object tagged `targetTag` within `detectRadius`,
/// keeps after it until it is further than `loseRadius`, chases it on its NavAgent, faces it
/// in range and swings its attack volume (shooter side "Enemy", armed with the enemy's base
/// attack). Without a target it walks its patrol points in turn, waiting `patrolWait` at
/// each, or goes back to where it started. A hit from afar also makes it notice the hero.
/// Once it has the hero, `tactic` decides how it fights: "rush" (chase and strike, the
/// default), "flank" (come in on the hero's side first), "cover" (shoot from the nearest
/// cover point, move on when the hero comes close) or "hold" (stay at its post). With a
/// `shotTemplate` it fires at the hero from up to `shotRange` after a visible wind-up, keeping
/// to `shotDistance` instead of closing in (and walking on while something solid blocks its
/// shot); it strikes with its volume only at close quarters.
class EnemyAI : public AiFighter {
 public:
  std::string targetTag = "Player";
  float detectRadius = 12.0f;
  /// Larger than `detectRadius`, so a hero at the edge is not noticed and lost every frame.
  float loseRadius = 20.0f;
  /// Seconds between two looks for the hero while it is not in sight.
  float lookInterval = 0.5f;
  std::vector<ObjectRef> patrolPoints;
  float patrolWait = 2.0f;

  /// "rush", "flank", "cover" or "hold"; anything else fights as "rush".
  std::string tactic = "rush";
  /// How far to the side of the hero's facing a flanker goes before it attacks.
  float flankOffset = 4.0f;
  /// Places to shoot from for "cover"; empty: the objects tagged `coverTag`.
  std::vector<ObjectRef> coverPoints;
  std::string coverTag = "Cover";
  /// Cover further than this from the enemy is not taken.
  float coverReach = 15.0f;
  /// It stands this far behind its cover point, on the side away from the hero.
  float coverStandOff = 1.2f;
  /// A hero this near its cover point sends it to another one.
  float coverLeaveDistance = 4.0f;

  /// The projectile fired at the hero (a HitVolume on a Rigidbody); empty: no ranged attack.
  TemplateRef shotTemplate;
  /// Where the shot leaves from; null: a metre and a half above the enemy's origin.
  ObjectRef muzzle;
  /// Shown during the wind-up before each shot (a glow at the muzzle), hidden otherwise.
  ObjectRef aimMarker;
  float shotRange = 14.0f;
  /// The distance a shooter keeps: it walks in no closer than this to shoot.
  float shotDistance = 9.0f;
  /// Seconds from one shot's wind-up to the earliest next one.
  float shotCooldown = 2.0f;
  /// Seconds of visible aim before the shot leaves; the aim is taken when it starts.
  float shotWindUp = 0.6f;
  float shotSpeed = 16.0f;
  /// Seconds until a shot that hit nothing is removed.
  float shotLife = 2.0f;
  /// Degrees a shot may stray from its aim, either way.
  float shotSpread = 3.0f;
  /// Within this a shooter fights with its volume instead (0: attackRange + 1).
  float closeQuarters = 0.0f;

  void start() override;
  /// Hides the aim and drops a wind-up in progress.
  void onDisable() override;

  /// Read: the hero it is after, or null.
  Object* target() const { return target_.get(); }
  /// Read: shots fired so far.
  int shots() const { return shots_; }
  /// Read: whether a shot is in its wind-up.
  bool aiming() const { return aiming_; }
  /// Read: the cover point it is going to or shooting from, or null.
  Object* cover() const { return cover_.get(); }

  static void reflect();

 protected:
  void think() override;

 private:
  /// The hero, when it is in sight now (within the radius that applies and not defeated).
  Object* seek();
  void patrol();

  void fight(Object& hero);
  void flank(Object& hero);
  void takeCover(Object& hero);
  void hold(Object& hero);
  /// Shoots from range, stepping in to `shotDistance` when the hero is out of range.
  void keepRange(Object& hero);
  /// Stands, faces the hero and strikes it when it is within the volume's reach.
  void strikeFromHere(Object& hero);
  /// Where it stands now: a shooter stands and shoots, anyone else strikes what is in reach.
  void fightFromHere(Object& hero);
  bool shooter() const { return !shotTemplate.empty(); }
  bool atCloseQuarters(Object& hero) const;
  Vec3 muzzlePoint() const;
  bool readyToShoot() const;
  /// Whether nothing solid stands between the muzzle (past arm's length) and the hero.
  bool clearShot(Object& hero) const;
  /// Starts a wind-up when the cooldown allows and the shot is clear; answers whether it did.
  bool shoot(Object& hero);
  Sequence aimAndFire(Vec3 aim);
  void fire(Vec3 aim);
  void showAim(bool on);
  /// Removes shots that struck someone, forgets those already gone.
  void tidyShots();
  /// The nearest cover point within reach of the enemy whose spot the hero is not near; null: none.
  Object* pickCover(Object& hero, const Object* besides) const;
  Vec3 coverSpot(const Object& point, const Object& hero) const;

  ObjectRef target_;
  ObjectRef candidate_;  // the hero found by the last look, in sight or not
  SheetRef hero_;        // the candidate's sheet
  double nextLook_ = 0;
  Vec3 home_{0};
  size_t patrolIndex_ = 0;
  double waitUntil_ = -1;
  int healthSeen_ = -1;

  ObjectRef flanking_;  // the hero it came round on, once it reached its side
  float flankSide_ = 0;
  ObjectRef cover_;
  double nextCoverLook_ = 0;
  bool standing_ = false;  // a shooter or a cover taker standing where it wants to be
  double nextShot_ = 0;
  bool aiming_ = false;
  int shots_ = 0;
  std::vector<ObjectRef> inFlight_;
};

}  // namespace bolt::kits::combat
