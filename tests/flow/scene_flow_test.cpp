// The scene chain through the real executable: the start of the build list, the loading scenes'
// read-out and 6 s wait, the one-time tutorial, the main menu's play button and music, the
// keep-alive components, and the two end-of-level buttons.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/flow/scene_flow_session.h"

namespace bolt::test {
namespace {

TEST(SceneFlow, LoadingScenesCountToHundredWithoutDecimalsAndLeaveAfterSixSeconds) {
  const std::pair<const char*, const char*> scenes[] = {
      {"MainMenuLoading", "MainMenu"},
      {"InappLoading", "InappScene"},
      {"LevelManagerLoading", "LevelManager"},
      {"StorytoLevelManagerLoading", "LevelManager"},
  };
  FlowSession s;
  EXPECT_EQ(s.scene(), "MainMenuLoading");  // the game starts at the first scene of the build
  for (auto [loading, target] : scenes) {
    SCOPED_TRACE(loading);
    s.load(loading);
    EXPECT_EQ(s.get("/Loader", "LoadingLevel", "SceneName"), target);
    EXPECT_EQ(s.text("/Canvas/Percent"), "0");
    int last = 0;
    for (int step = 1; step <= 11; ++step) {  // every half second up to 5.5 s
      s.advance(0.5);
      const std::string shown = s.text("/Canvas/Percent");
      ASSERT_TRUE(std::regex_match(shown, std::regex("[0-9]+"))) << shown;
      EXPECT_GE(std::stoi(shown), last);
      last = std::stoi(shown);
    }
    EXPECT_EQ(last, 92);  // 5.5 s of 6
    s.frames(29);          // 5.983 s: the bar reads full, the wait is not over
    EXPECT_EQ(s.scene(), loading);
    EXPECT_EQ(s.text("/Canvas/Percent"), "100");
    s.frames(1);  // 6 s after the scene started
    EXPECT_EQ(s.scene(), target);
  }
}

TEST(SceneFlow, TheTutorialShowsUntilItsSkipButtonIsPressedOnce) {
  FlowSession s;
  s.load("GameLoading");
  EXPECT_TRUE(s.active("/TutorialWindow"));
  s.advance(10);  // the window waits for the player; the bar behind it fills
  EXPECT_EQ(s.scene(), "GameLoading");
  EXPECT_EQ(s.text("/Canvas/Percent"), "100");
  EXPECT_EQ(s.storedInt("Tutorial"), 0);

  s.click("/TutorialWindow/Box/SkipButton");
  EXPECT_EQ(s.storedInt("Tutorial"), 1);
  s.frames(1);
  EXPECT_EQ(s.scene(), "Main_Scene");

  // The next trip goes straight through, in the loading scene's first frame.
  s.load("GameLoading");
  EXPECT_EQ(s.scene(), "Main_Scene");
}

TEST(SceneFlow, PlayOnTheMainMenuGoesToTheShopsLoadingScene) {
  FlowSession s;
  s.load("MainMenu");
  EXPECT_EQ(s.text("/Canvas/Title"), "BOLT CITY");
  s.click("/Canvas/Play");
  s.frames(1);
  EXPECT_EQ(s.scene(), "InappLoading");
}

TEST(SceneFlow, OneMenuMusicSurvivesTheWayBackToTheMainMenu) {
  FlowSession s;
  s.load("MainMenu");
  EXPECT_EQ(s.countTagged("BGSound"), 1);
  s.load("MainMenuLoading");
  EXPECT_EQ(s.countTagged("BGSound"), 1);  // carried through the load
  EXPECT_EQ(s.call("tag:BGSound", "AudioSource", "IsPlaying"), true);
  s.advance(6.1);
  EXPECT_EQ(s.scene(), "MainMenu");  // which brought its own copy, removed as it was created
  EXPECT_EQ(s.countTagged("BGSound"), 1);
  EXPECT_EQ(s.call("tag:BGSound", "AudioSource", "IsPlaying"), true);
  s.load("LevelManager");
  EXPECT_EQ(s.countTagged("BGSound"), 1);
}

TEST(SceneFlow, KeepAliveComponentsSurviveLoadsAndDropDuplicatesByTag) {
  struct Case {
    const char* component;
    int afterSecondCopy;  // two objects with the tag, each given the component as it is created
    int afterLoad;
  };
  const Case cases[] = {
      {"DontDestroOnload", 1, 0},
      {"Dontdestroyonload_sound", 1, 1},
      {"DontDestroyOnLoad", 1, 1},
      {"DontDestroySound", 2, 2},
      {"DontDestroyonload", 2, 2},
  };
  FlowSession s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    s.load("Sample");
    s.objectWith("First", c.component, "Keep");
    s.objectWith("Second", c.component, "Keep");
    s.frames(1);
    EXPECT_EQ(s.countTagged("Keep"), c.afterSecondCopy);
    s.load("Sample");
    EXPECT_EQ(s.countTagged("Keep"), c.afterLoad);
    // Clear the survivors for the next case.
    for (int i = 0; i < c.afterLoad; ++i) {
      s.ask({{"cmd", "remove"}, {"path", "tag:Keep"}});
      s.frames(1);
    }
    ASSERT_EQ(s.countTagged("Keep"), 0);
  }
}

TEST(SceneFlow, NextLevelOpenMarksTheFollowingLevelAndShowsTheLevelSelect) {
  FlowSession s;
  const std::pair<int, int> cases[] = {{7, 8}, {40, 41}};  // after the last level: 41, nothing to play
  for (auto [current, next] : cases) {
    s.store("CurrentLevel", current);
    s.load("Sample");
    const std::string button = s.objectWith("NextButton", "LevelManagerFunctions");
    s.call(button, "LevelManagerFunctions", "NextLevelOpen");
    EXPECT_EQ(s.storedInt("CurrentLevel"), next);
    EXPECT_EQ(s.storedInt("Level" + std::to_string(next)), 1);
    EXPECT_EQ(s.storedInt("Level" + std::to_string(current)), 0);
    s.frames(1);
    EXPECT_EQ(s.scene(), "LevelManager");
  }
  // Level 8 is marked, so the level select highlights level 9 once it has started.
  s.frames(1);
  EXPECT_EQ(s.get("/Canvas/Levels20/Level9", "Animator", "enabled"), true);
}

TEST(SceneFlow, LevelCompleteMarksTheStoredLevelAndGoesToTheFirstSceneOfTheBuild) {
  FlowSession s;
  s.store("CurrentLevel", 12);
  s.load("Sample");
  const std::string button = s.objectWith("DoneButton", "missionComplete");
  s.call(button, "missionComplete", "LevelComplete");
  EXPECT_EQ(s.storedInt("Level12"), 1);
  EXPECT_EQ(s.storedInt("CurrentLevel"), 12);
  s.frames(1);
  EXPECT_EQ(s.scene(), "MainMenuLoading");

  // The class-wide operation alone only marks the level.
  s.store("CurrentLevel", 15);
  s.ask({{"cmd", "call"}, {"static", "LevelManager"}, {"op", "LevelCompleted"}});
  EXPECT_EQ(s.storedInt("Level15"), 1);
  EXPECT_EQ(s.scene(), "MainMenuLoading");
}

}  // namespace
}  // namespace bolt::test
