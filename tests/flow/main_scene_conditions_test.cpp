// Level conditions in the real gameplay scene: the two countdowns, the fire-hit objectives'
// level rule and the second enemy wave.
#include <gtest/gtest.h>

#include "tests/flow/main_scene_session.h"

namespace bolt::test {
namespace {

using Json = nlohmann::json;

TEST(MainSceneConditions, TheSurvivalCountdownShowsNinetySecondsAndCompletesOnce) {
  MainSceneSession s(14, 0);
  s.spareHero();
  const std::string timer = s.pathOf("Timer");
  ASSERT_FALSE(timer.empty()) << "level 14 has no Timer";
  const int before = s.storedInt("Score");
  s.setTimeScale(0);
  s.set(timer, "Timer", "timevalue", 90);
  s.frames(1);
  EXPECT_EQ(s.get(timer, "Timer", "timertext"), "01:30");
  s.setTimeScale(1);
  s.setStatic("GameHandler.NOK", 2);  // a couple of kills pay as usual
  s.advance(89.5);
  EXPECT_FALSE(s.getStatic("GameHandler.condition_checker").get<bool>());
  EXPECT_EQ(s.storedInt("Score"), before);
  s.advance(1);
  EXPECT_EQ(s.get(timer, "Timer", "timertext"), "00:00");
  EXPECT_EQ(s.storedInt("Score"), before + 200);
  s.advance(5);
  EXPECT_TRUE(s.handlerShows("MC_Canvas"));
  EXPECT_EQ(s.storedInt("Score"), before + 200);
  EXPECT_EQ(s.ask({{"cmd", "logs"}, {"contains", "mission already complete"}}).size(), 0u) << "completed more than once";
}

TEST(MainSceneConditions, TheBombCountdownStoppedByItsFlagKeepsItsTimeAndNeverFails) {
  MainSceneSession s(1, 0);
  s.spareHero();
  const std::string countdown = s.pathOf("BonmusLevelTimer");
  ASSERT_FALSE(countdown.empty()) << "level 1 has no BonmusLevelTimer";
  s.advance(5);
  s.setStatic("BonmusLevelTimer.Time_Check", true);
  s.frames(1);
  const Json kept = s.get(countdown, "BonmusLevelTimer", "timertext");
  EXPECT_EQ(s.get(countdown, "BonmusLevelTimer", "enabled"), false);
  s.advance(150);
  EXPECT_EQ(s.get(countdown, "BonmusLevelTimer", "timertext"), kept);
  EXPECT_FALSE(s.handlerShows("MF_Canvas"));

  // Left to run out, the same countdown fails the mission two seconds after zero.
  s.play(1, 0);
  s.spareHero();
  s.set(countdown, "BonmusLevelTimer", "timevalue", 1);
  s.advance(2.5);
  EXPECT_EQ(s.get(countdown, "BonmusLevelTimer", "timertext"), "00:00");
  EXPECT_FALSE(s.handlerShows("MF_Canvas"));
  s.advance(1);
  EXPECT_TRUE(s.handlerShows("MF_Canvas"));
}

// A fire-hit objective far from the level's own things, and strikers that enter it (the
// probes' names are not used by the content).
void strike(MainSceneSession& s, const std::string& tag, int times) {
  for (int i = 0; i < times; ++i) {
    s.ask({{"cmd", "move"}, {"path", "name:ProbeStriker" + tag}, {"position", {300, 50, 300}}});
    s.frames(3);
    s.ask({{"cmd", "move"}, {"path", "name:ProbeStriker" + tag}, {"position", {330, 50, 300}}});
    s.frames(3);
  }
}

TEST(MainSceneConditions, FireHitsScoreEveryFourthStrikeOnTheTargetCarLevelOnly) {
  struct Case {
    int level;
    int otherEntries, strikes;
    int kills, countAfter;
  };
  const Case cases[] = {
      {3, 0, 4, 1, 0},  // the fourth strike scores and the count starts over
      {3, 0, 3, 0, 3},
      {3, 3, 1, 1, 0},  // anything entering counts toward the four
      {4, 0, 4, 0, 0},  // counted and discarded off the listed levels
  };
  MainSceneSession s(3, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.otherEntries << " other entries, " << c.strikes << " strikes");
    s.play(c.level, 0);
    s.setStatic("GameHandler.NOK", 0);
    s.ask({{"cmd", "create"}, {"name", "ProbeCar"}, {"position", {300, 50, 300}},
           {"collider", {{"shape", "box"}, {"size", {3, 3, 3}}, {"trigger", true}}}});
    s.ask({{"cmd", "add"}, {"path", "name:ProbeCar"}, {"component", "car_destroy_mission"}});
    for (const std::string tag : {"E_Plane", "Untagged"})
      s.ask({{"cmd", "create"}, {"name", "ProbeStriker" + tag}, {"tag", tag == "Untagged" ? "" : tag}, {"position", {330, 50, 300}},
             {"collider", {{"shape", "box"}, {"size", {0.5, 0.5, 0.5}}, {"trigger", true}}},
             {"body", {{"mass", 1}, {"kinematic", true}, {"gravity", false}}}});
    s.frames(2);
    strike(s, "Untagged", c.otherEntries);
    strike(s, "E_Plane", c.strikes);
    EXPECT_EQ(s.nok(), c.kills);
    EXPECT_EQ(s.get("name:ProbeCar", "car_destroy_mission", "firehitCount"), c.countAfter);
  }
}

TEST(MainSceneConditions, TheSecondWaveComesWithTheFirstDefeatNotWithAPickUp) {
  MainSceneSession s(2, 0);
  s.ask({{"cmd", "create"}, {"name", "ProbeWave"}, {"active", false}});
  s.ask({{"cmd", "create"}, {"name", "ProbeWatch"}});
  s.ask({{"cmd", "add"}, {"path", "name:ProbeWatch"}, {"component", "OneByOne"}, {"fields", {{"E1", "name:ProbeWave"}}}});
  s.setStatic("OneByOne.condition", false);
  s.frames(1);

  s.setStatic("GameHandler.NOK", 1);  // a count that no defeat made
  s.frames(2);
  EXPECT_FALSE(s.shown("name:ProbeWave"));

  s.setStatic("GameHandler.NOK", 0);
  s.call("tag:Enemy", "StatusC", "Death");
  s.frames(1);
  EXPECT_EQ(s.nok(), 1);
  EXPECT_TRUE(s.shown("name:ProbeWave"));
  EXPECT_EQ(s.getStatic("OneByOne.condition"), false);
}

}  // namespace
}  // namespace bolt::test
