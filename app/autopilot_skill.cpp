#include "app/autopilot_skill.h"

#include <algorithm>

namespace bolt::app {

namespace {

// A beginner's figures; a sharp player's are the struct's defaults.
constexpr double kSlowestReaction = 0.6;
constexpr double kSlowestChoice = 0.75;
constexpr double kSlowestFire = 0.45;
constexpr float kWidestAim = 0.6f;  // about 34 degrees
// A beginner heals late, a sharp player early.
constexpr float kLatestHeal = 0.25f;
constexpr float kEarliestHeal = 0.5f;

double between(double sharp, double slow, double clumsiness) { return sharp + (slow - sharp) * clumsiness; }

}  // namespace

PilotSkill PilotSkill::at(double skill) {
  const double clumsy = 1.0 - std::clamp(skill, 0.0, 1.0);
  PilotSkill s;
  s.reaction = between(s.reaction, kSlowestReaction, clumsy);
  s.choiceEvery = between(s.choiceEvery, kSlowestChoice, clumsy);
  s.fireEvery = between(s.fireEvery, kSlowestFire, clumsy);
  s.aimError = static_cast<float>(between(s.aimError, kWidestAim, clumsy));
  s.healBelow = static_cast<float>(between(kEarliestHeal, kLatestHeal, clumsy));
  return s;
}

double PilotHand::reactionTime() { return skill_.reaction * random_.range(0.75f, 1.25f); }

float PilotHand::aimOffset() { return skill_.aimError > 0 ? random_.range(-skill_.aimError, skill_.aimError) : 0.0f; }

}  // namespace bolt::app
