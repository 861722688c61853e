// The autopilot's skill setting: 1 is the sharp player, lower skills are slower and less exact.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autopilot_skill.h"

namespace bolt::app {
namespace {

// Checks how PilotSkill::at turns a number into play settings, and how PilotHand draws random
// values within them. Skills are compared in falling order, each with the one before, so every
// step down must be strictly worse and not merely worse than the sharp player.
TEST(PilotSkill, SkillOneIsTheSharpPlayerAndLowerSkillsAreSlowerEverywhere) {
  const PilotSkill sharp = PilotSkill::at(1.0);
  EXPECT_EQ(sharp.reaction, 0.0);
  EXPECT_EQ(sharp.aimError, 0.0f);
  EXPECT_EQ(sharp.choiceEvery, PilotSkill{}.choiceEvery);
  EXPECT_EQ(sharp.fireEvery, PilotSkill{}.fireEvery);
  PilotSkill better = sharp;
  for (double skill : {0.75, 0.5, 0.25, 0.0}) {
    const PilotSkill s = PilotSkill::at(skill);
    EXPECT_GT(s.reaction, better.reaction) << skill;
    EXPECT_GT(s.choiceEvery, better.choiceEvery) << skill;
    EXPECT_GT(s.fireEvery, better.fireEvery) << skill;
    EXPECT_GT(s.aimError, better.aimError) << skill;
    EXPECT_LT(s.healBelow, better.healBelow) << skill;
    better = s;
  }
  // Out of range is held to the ends.
  EXPECT_EQ(PilotSkill::at(3.0).reaction, sharp.reaction);
  EXPECT_EQ(PilotSkill::at(-1.0).reaction, PilotSkill::at(0.0).reaction);
}

TEST(PilotHand, ItsDrawsStayWithinTheSkillAndFollowTheSeed) {
  const PilotSkill skill = PilotSkill::at(0.5);
  // Two hands share a seed and must agree draw by draw; the third has another seed and must differ
  // at least once.
  PilotHand a(skill, 7), b(skill, 7), other(skill, 8);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    const double reaction = a.reactionTime();
    const float aim = a.aimOffset();
    // The reaction may stray a quarter either way from the skill's own value.
    EXPECT_GE(reaction, 0.75 * skill.reaction);
    EXPECT_LE(reaction, 1.25 * skill.reaction);
    EXPECT_LE(std::abs(aim), skill.aimError);
    EXPECT_EQ(reaction, b.reactionTime());
    EXPECT_EQ(aim, b.aimOffset());
    differs |= other.reactionTime() != reaction;
    // The result is dropped; the call keeps this hand making the same sequence of draws as the
    // other two.
    other.aimOffset();
  }
  EXPECT_TRUE(differs);
  // The sharp hand never errs.
  PilotHand sharp(PilotSkill::at(1.0), 7);
  EXPECT_EQ(sharp.reactionTime(), 0.0);
  EXPECT_EQ(sharp.aimOffset(), 0.0f);
}

}  // namespace
}  // namespace bolt::app
