#pragma once
// EnemyAI: finds the hero, chases it on the navmesh and strikes it with a cooldown.
#include <string>
#include <vector>

#include "platform/kits/combat/ai_fighter.h"

namespace bolt::kits::combat {

/// An enemy's behaviour: it notices the object tagged `targetTag` within `detectRadius`,
/// keeps after it until it is further than `loseRadius`, chases it on its NavAgent, faces it
/// in range and swings its attack volume (shooter side "Enemy", armed with the enemy's base
/// attack). Without a target it walks its patrol points in turn, waiting `patrolWait` at
/// each, or goes back to where it started. A hit from afar also makes it notice the hero.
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

  void start() override;

  /// Read: the hero it is after, or null.
  Object* target() const { return target_.get(); }

  static void reflect();

 protected:
  void think() override;

 private:
  /// The hero, when it is in sight now (within the radius that applies and not defeated).
  Object* seek();
  void patrol();

  ObjectRef target_;
  ObjectRef candidate_;  // the hero found by the last look, in sight or not
  SheetRef hero_;        // the candidate's sheet
  double nextLook_ = 0;
  Vec3 home_{0};
  size_t patrolIndex_ = 0;
  double waitUntil_ = -1;
  int healthSeen_ = -1;
};

}  // namespace bolt::kits::combat
