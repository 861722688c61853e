#pragma once
// How sharp the autopilot plays: one setting from 0 (a beginner) to 1 (no hesitation, no aim
// error), turned into the delays and errors a player of that skill shows.
#include <cstdint>

#include "platform/core/random.h"

namespace bolt::app {

struct PilotSkill {
  /// Game seconds from a new enemy or target to the first step or swing at it.
  double reaction = 0;
  /// Game seconds between two looks for the next target.
  double choiceEvery = 0.25;
  /// Game seconds between two taps of the attack button.
  double fireEvery = 0.2;
  /// The largest error, in radians, of the facing toward what it strikes or shoots at.
  float aimError = 0;
  /// The share of its health below which it goes for a heal pick-up first.
  float healBelow = 0.4f;

  /// Skill 1 is today's sharp player; lower skills react later, aim worse and swing slower.
  static PilotSkill at(double skill);
};

/// The seeded hand of the player: reaction times and aim errors drawn from it make a run
/// repeatable for a seed.
class PilotHand {
 public:
  PilotHand(PilotSkill skill, uint64_t seed) : skill_(skill), random_(seed) {}

  const PilotSkill& skill() const { return skill_; }
  /// A reaction time around the skill's (from 0.75 to 1.25 of it).
  double reactionTime();
  /// A fresh facing error within the skill's largest.
  float aimOffset();

 private:
  PilotSkill skill_;
  Random random_;
};

}  // namespace bolt::app
