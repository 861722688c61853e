// The gameplay scene's start through the real executable: the stored level and hero, the
// instruction panel's notice and countdown displays, and the cut scene's skip.
#include <gtest/gtest.h>

#include "tests/flow/main_scene_session.h"

namespace bolt::test {
namespace {

// One session serves all the cases, and each play call starts the scene with a new stored pair.
// Level and hero fall back separately: 41 with hero 1 gives level 1 and keeps the hero, while 3
// with hero 5 keeps the level and gives hero 0.
TEST(MainSceneIntro, TheStoredLevelAndHeroAreShownAndBadValuesFallBack) {
  struct Case {
    int level, hero;
    int shownLevel, shownHero;
  };
  const Case cases[] = {{7, 2, 7, 2}, {0, 0, 1, 0}, {41, 1, 1, 1}, {3, 5, 3, 0}};
  MainSceneSession s(1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored level " << c.level << " hero " << c.hero);
    s.play(c.level, c.hero);
    // Steps of 13 sample the indices 0, 13, 26 and 39, which are levels 1, 14, 27 and 40. With
    // level 7 shown none of them is skipped.
    for (int i = 0; i < 40; i += 13) {  // a few other roots stay hidden
      if (i == c.shownLevel - 1) continue;
      EXPECT_FALSE(s.handlerShows("Levels." + std::to_string(i))) << "level root " << i + 1;
    }
    EXPECT_TRUE(s.handlerShows("Levels." + std::to_string(c.shownLevel - 1)));
    for (int h = 0; h < 3; ++h) EXPECT_EQ(s.handlerShows("Players." + std::to_string(h)), h == c.shownHero) << "hero " << h;
  }
}

TEST(MainSceneIntro, TheHardMissionNoticeDependsOnHeroAndLevel) {
  struct Case {
    int hero, level;
    bool shown;
  };
  // For hero 0 the pairs 10/11 and 39/40 pin both ends of the range. Level 26 shows the notice for
  // hero 1 but not for hero 2, so the heroes cannot share one rule.
  const Case cases[] = {{0, 11, true}, {0, 39, true}, {0, 10, false}, {0, 40, false}, {1, 11, false},
                        {1, 26, true}, {2, 11, false}, {2, 26, false}};
  MainSceneSession s(1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hero " << c.hero << " level " << c.level);
    s.play(c.level, c.hero);
    // The default is the opposite of the expected value, so a reply without activeSelf fails the
    // case whichever way it goes.
    EXPECT_EQ(s.handler("REC_Text").value("activeSelf", !c.shown), c.shown);
  }
}

TEST(MainSceneIntro, ContinueRevealsTheLevelsCountdown) {
  struct Case {
    int level;
    bool bomb, bonus;
  };
  const Case cases[] = {{1, true, false}, {14, false, true}, {2, false, false}};
  MainSceneSession s(1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    s.play(c.level, 0);
    EXPECT_TRUE(s.handlerShows("InstructionPanel"));
    // Checked before Continue, so that on level 1 the display seen afterwards is known to come
    // from that call.
    EXPECT_FALSE(s.handlerShows("Bomb_Time"));
    s.call("name:GameHandler", "GameHandler", "Continue");
    EXPECT_FALSE(s.handlerShows("InstructionPanel"));
    EXPECT_TRUE(s.handlerShows("MobileInput"));
    EXPECT_EQ(s.handlerShows("Bomb_Time"), c.bomb);
    EXPECT_EQ(s.handlerShows("Bonus_Time"), c.bonus);
  }
}

TEST(MainSceneIntro, SkippingTheCutSceneShowsTheControlsButThePauseButtonWaitsForTenSeconds) {
  MainSceneSession s(2, 0);
  s.spareHero();
  EXPECT_FALSE(s.shown("name:SkipCut"));
  s.advance(3.05);
  ASSERT_TRUE(s.shown("name:SkipCut"));
  EXPECT_FALSE(s.handlerShows("TouchCanvas"));
  s.click("SkipCut");
  EXPECT_TRUE(s.handlerShows("TouchCanvas"));
  EXPECT_TRUE(s.handlerShows("RPG_camera"));
  EXPECT_FALSE(s.handlerShows("Cut_Scene_Camera"));
  EXPECT_FALSE(s.handlerShows("SkipCut"));
  EXPECT_FALSE(s.handlerShows("Pause_Btn"));
  s.advance(6.8);  // just short of 10 s
  EXPECT_FALSE(s.handlerShows("Pause_Btn"));
  // The three advances add up to 3.05 + 6.8 + 0.3 = 10.15 s, just past the ten. Skipping therefore
  // does not restart or shorten the button's wait.
  s.advance(0.3);
  EXPECT_TRUE(s.handlerShows("Pause_Btn"));
}

}  // namespace
}  // namespace bolt::test
