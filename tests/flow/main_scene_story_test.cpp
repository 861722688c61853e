// The story moments of the real levels through the executable: the speech boxes of the intro and
// level 19's story panel, read and continued as a player would.
#include <gtest/gtest.h>

#include <string>

#include "tests/flow/main_scene_session.h"

namespace bolt::test {
namespace {

const std::string kStory = "/Levels/Level19/Story";

TEST(MainSceneStory, LevelNineteenAsksInItsIntroAndTheHeroAnswers) {
  MainSceneSession s(19, 0);
  s.spareHero();  // the rooftop patrol reaches the start within the speech: a revive offer would stop the clock
  s.advance(1);
  EXPECT_TRUE(s.shown(kStory + "/SpeechBoxes/Question"));
  s.advance(5);
  EXPECT_FALSE(s.shown(kStory + "/SpeechBoxes/Question"));
  EXPECT_TRUE(s.shown(kStory + "/SpeechBoxes/Answer"));
  s.advance(5);
  EXPECT_FALSE(s.shown(kStory + "/SpeechBoxes/Answer"));
}

TEST(MainSceneStory, TheStoryPanelIsReadWithEAndContinueReleasesTheNewGroup) {
  MainSceneSession s(19, 0);
  s.spareHero();
  s.advance(3.5);
  s.click("SkipCut");
  s.frames(1);
  EXPECT_FALSE(s.shown(kStory + "/SpeechBoxes/Question")) << "the skip hides the speech boxes";
  s.click("Continue");
  ASSERT_TRUE(s.shown("/MobileInput"));

  s.setStatic("GameHandler.NOK", 4);
  s.frames(2);
  EXPECT_TRUE(s.shown(kStory + "/StoryPanel"));
  EXPECT_FALSE(s.shown("/MobileInput"));
  EXPECT_FALSE(s.shown(kStory + "/NewGroup"));
  for (int tap = 0; tap < 6; ++tap) {  // three lines: complete each, then move on
    s.ask({{"cmd", "key"}, {"key", "e"}, {"action", "tap"}});
    s.frames(2);
  }
  s.click("StoryContinue");
  s.frames(1);
  EXPECT_FALSE(s.shown(kStory + "/StoryPanel"));
  EXPECT_TRUE(s.shown("/MobileInput"));
  EXPECT_TRUE(s.shown(kStory + "/NewGroup"));
}

}  // namespace
}  // namespace bolt::test
