// Pausing the real gameplay scene: the keys that pause never decline the revive offer, a lost
// window focus pauses the level until the player resumes, the offer's frozen time survives a
// pause over it, and the countdown levels keep their play time past the intro.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/flow/main_scene_session.h"

namespace bolt::test {
namespace {

using Json = nlohmann::json;

constexpr int kPauseLevel = 2;

void reportFocus(MainSceneSession& s, bool focused) {
  EXPECT_EQ(s.ask({{"cmd", "focus"}, {"focused", focused}}), focused);
  s.frames(2);
}

// Past the fly-over and the briefing: the hero can move and the pause button is up.
void pastTheBriefing(MainSceneSession& s) {
  s.spareHero();
  s.advance(10.1);
  s.click("Continue");
  s.frames(2);
}

void heroFelled(MainSceneSession& s) {
  s.set("tag:Player", "StatusC", "immortal", false);
  s.ask({{"cmd", "call"}, {"path", "tag:Player"}, {"component", "StatusC"}, {"op", "OnDamage"}, {"args", {5000, 0}}});
  s.frames(1);
  ASSERT_TRUE(s.handlerShows("Player_health_restore"));
}

TEST(MainScenePause, TheKeysThatPauseNeverDeclineTheReviveOffer) {
  const Json presses[] = {
      {{"cmd", "key"}, {"key", "escape"}, {"action", "tap"}},
      {{"cmd", "gamepad"}, {"button", "b"}, {"action", "tap"}},
      {{"cmd", "gamepad"}, {"button", "start"}, {"action", "tap"}},
  };
  MainSceneSession s(kPauseLevel, 0);
  for (const Json& press : presses) {
    SCOPED_TRACE(press.dump());
    s.play(kPauseLevel, 0);
    pastTheBriefing(s);
    heroFelled(s);
    s.ask(press);
    s.frames(3);
    EXPECT_TRUE(s.handlerShows("Player_health_restore")) << "the offer is still up";
    EXPECT_FALSE(s.handlerShows("MF_Canvas")) << "the second life was declined";
    EXPECT_EQ(s.timeScale(), 0.0);
    // The offer's own buttons still answer: declining is the player's click.
    s.click("Crossbtn");
    EXPECT_TRUE(s.handlerShows("MF_Canvas"));
  }
}

TEST(MainScenePause, LosingTheFocusPausesTheLevelUntilThePlayerResumes) {
  MainSceneSession s(kPauseLevel, 0);
  pastTheBriefing(s);
  reportFocus(s, false);
  EXPECT_TRUE(s.handlerShows("Pause_panel"));
  EXPECT_NEAR(s.timeScale(), 0.0, 1e-5);
  const double held = s.ask({{"cmd", "time"}}).value("time", -1.0);

  reportFocus(s, true);
  s.advance(2);
  EXPECT_TRUE(s.handlerShows("Pause_panel")) << "the focus coming back does not resume";
  EXPECT_NEAR(s.ask({{"cmd", "time"}}).value("time", -1.0), held, 1e-3);

  s.click("Resume");
  s.frames(1);
  EXPECT_FALSE(s.handlerShows("Pause_panel"));
  EXPECT_EQ(s.timeScale(), 1.0);

  // Once the result is up there is nothing to hold.
  s.setStatic("GameHandler.NOK", 5);
  s.advance(4);
  ASSERT_TRUE(s.handlerShows("MC_Canvas"));
  reportFocus(s, false);
  EXPECT_FALSE(s.handlerShows("Pause_panel"));
  EXPECT_EQ(s.timeScale(), 1.0);
}

TEST(MainScenePause, APauseOverTheReviveOfferResumesToTheFrozenOffer) {
  MainSceneSession s(kPauseLevel, 0);
  pastTheBriefing(s);
  heroFelled(s);
  reportFocus(s, false);
  EXPECT_TRUE(s.handlerShows("Pause_panel"));
  EXPECT_FALSE(s.handlerShows("Player_health_restore")) << "the offer waits under the panel";
  EXPECT_EQ(s.timeScale(), 0.0);

  reportFocus(s, true);
  s.click("Resume");
  s.frames(1);
  EXPECT_FALSE(s.handlerShows("Pause_panel"));
  EXPECT_TRUE(s.handlerShows("Player_health_restore"));
  EXPECT_EQ(s.timeScale(), 0.0) << "resuming must not undo the offer's frozen time";
  s.click("WatchVideo");
  s.frames(1);
  EXPECT_EQ(s.heroHealth(), 100);
  EXPECT_EQ(s.timeScale(), 1.0);
}

// The countdowns run from the level's first frame; the fly-over and the briefing must leave the
// player the whole play time the level means. The player here reads the briefing at two words
// a second once it is typed and continues no sooner than the end of the fly-over.
TEST(MainScenePause, TheCountdownsLeaveTheirPlayTimeAfterTheIntroAndTheBriefing) {
  struct Case {
    int level;
    const char* countdown;
    double playSeconds;
  };
  const Case cases[] = {
      {1, "BonmusLevelTimer", 100}, {18, "BonmusLevelTimer", 90}, {33, "BonmusLevelTimer", 80},
      {14, "Timer", 90},            {30, "Timer", 120},
  };
  constexpr double kFlyOver = 10.0, kWordsPerSecond = 2.0, kStep = 0.1;
  MainSceneSession s(1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    s.play(c.level, 0);
    s.spareHero();
    const std::string countdown = s.pathOf(c.countdown);
    ASSERT_FALSE(countdown.empty());
    double elapsed = 0;
    while (!s.shown("/InstructionPanel/Box/Continue") && elapsed < 30) {
      s.advance(kStep);
      elapsed += kStep;
    }
    const std::string briefing = s.get("/InstructionPanel/Box/Statement", "Text", "text").get<std::string>();
    const auto words = static_cast<double>(std::count(briefing.begin(), briefing.end(), ' ') + 1);
    const double start = std::max(kFlyOver, elapsed + words / kWordsPerSecond);
    s.advance(start - elapsed);
    s.click("Continue");
    EXPECT_GE(s.get(countdown, c.countdown, "timevalue").get<double>(), c.playSeconds)
        << "the player starts " << start << " s into the level";
  }
}

}  // namespace
}  // namespace bolt::test
