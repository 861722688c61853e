// The bonus level's bomb: the hero's touch stops the countdown, the bomb counts and goes.
#include <gtest/gtest.h>

#include "base/level_counters.h"
#include "base/progress_keys.h"
#include "platform/anim/animator.h"
#include "tests/world/world_fixture.h"
#include "world/bomb_colider.h"

namespace bolt::world::test {
namespace {

// Builds a bomb with two candidate heroes, of which only the second is active, to show that the
// stored item number chooses the hero.
class BombTest : public WorldTest {
 protected:
  BombTest() {
    // The value 1 is an index into bomb->Players, so heroes[1] is the hero in play and carries the
    // Animator that the bomb must find.
    base::keys::CurrentItemInPlay.set(1);
    heroes[0] = walker("Hero0", "Player");
    heroes[0]->setActive(false);
    heroes[1] = walker("Hero1", "Player");
    Object* model = engine.create("Model", heroes[1]);
    anim = model->add<anim::Animator>();
    anim->states = {{"Idle", {}, 1}, {"PickUp_RH 0", {}, 1}};
    timeCanvas = engine.create("BombTime");
    bomb = pickup<BombColider>("Bomb", {4, 0.5f, 6});
    bomb->Smoke_Particel.path = "template:Smoke";
    bomb->Players = {heroes[0]->ref(), heroes[1]->ref()};
    bomb->Time_Canves = timeCanvas->ref();
  }
  /// Frames until the bomb has been touched; the game time of that frame.
  double touch() {
    // Puts the hero on the bomb and waits at most 30 frames for the flag. If it never comes, the
    // expectation fails, but a time is still returned.
    heroes[1]->setPosition({4, 1, 6});
    for (int i = 0; i < 30 && !base::BonmusLevelTimerShared::Time_Check; ++i) frames(1);
    EXPECT_TRUE(base::BonmusLevelTimerShared::Time_Check);
    return engine.time().time;
  }
  // Whole frames are run, so it can end up to a frame late. The checks therefore keep 0.1 s away
  // from the moments they test.
  void playUntil(double time) {
    while (engine.time().time < time) frames(1);
  }

  Object* heroes[2] = {};
  anim::Animator* anim = nullptr;
  Object* timeCanvas = nullptr;
  BombColider* bomb = nullptr;
};

// From the touch, the smoke is gone within 1.9 s, the count and the bomb's disappearance come at
// about 2 s, and the canvas goes by 3.1 s.
TEST_F(BombTest, TouchStopsTheCountdownThenTheBombCountsAndItsCanvasGoes) {
  frames(2);
  EXPECT_EQ(bomb->player.get(), heroes[1]) << "the stored hero is the one in play";
  EXPECT_EQ(bomb->Player_Anim.get(), anim);
  EXPECT_FALSE(base::BonmusLevelTimerShared::Time_Check);

  const double touched = touch();
  EXPECT_EQ(anim->state(), "PickUp_RH 0");
  Object* smoke = engine.find("Smoke");
  ASSERT_NE(smoke, nullptr);
  // This is where touch() put the hero, half a unit above the bomb's own position.
  EXPECT_EQ(smoke->position(), Vec3(4, 1, 6));
  EXPECT_LT(glm::length(smoke->eulerAngles()), 1e-3f);

  playUntil(touched + 1.9);
  EXPECT_EQ(engine.find("Smoke"), nullptr) << "the smoke goes after 1 s";
  EXPECT_EQ(base::LevelCounters::NOK, 0);
  EXPECT_TRUE(bomb->object().activeSelf());

  playUntil(touched + 2.1);
  EXPECT_EQ(base::LevelCounters::NOK, 1);
  EXPECT_FALSE(bomb->object().activeSelf());
  EXPECT_NE(engine.find("BombTime"), nullptr);

  // The rest runs on although the bomb is inactive now.
  playUntil(touched + 3.1);
  EXPECT_EQ(engine.find("BombTime"), nullptr);
  play(2);
  EXPECT_EQ(base::LevelCounters::NOK, 1);
}

// The three short waits add up to 0.9 s, well before the bomb goes at about 2 s, so the second
// touch meets a bomb still in place.
TEST_F(BombTest, TouchingAgainBeforeItGoesCountsOnce) {
  frames(2);
  touch();
  play(0.3f);
  heroes[1]->setPosition({50, 1, 50});  // steps out ...
  play(0.3f);
  // Cleared by hand so that a second defusal would show up by setting it again.
  base::BonmusLevelTimerShared::Time_Check = false;
  heroes[1]->setPosition({4, 1, 6});  // ... and back in while the defusal runs
  play(0.3f);
  EXPECT_FALSE(base::BonmusLevelTimerShared::Time_Check) << "the second touch is no new defusal";
  play(4);
  EXPECT_EQ(base::LevelCounters::NOK, 1);
}

TEST_F(BombTest, OnlyTheHeroSetsItOff) {
  frames(2);
  Object* enemy = walker("Enemy", "Enemy");
  enemy->setPosition({4, 1, 6});
  // Three seconds is longer than the 2 s a real touch needs to count, so a delayed count would be
  // noticed too.
  play(3);
  EXPECT_FALSE(base::BonmusLevelTimerShared::Time_Check);
  EXPECT_EQ(base::LevelCounters::NOK, 0);
  EXPECT_TRUE(bomb->object().activeSelf());
}

}  // namespace
}  // namespace bolt::world::test
