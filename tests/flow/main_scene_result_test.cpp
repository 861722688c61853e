// The gameplay scene's result paths through the real executable: completion at the target,
// stars, double coins, pause, the hero's fall with its revive and decline.
#include <gtest/gtest.h>

#include "tests/flow/main_scene_session.h"

namespace bolt::test {
namespace {

// Level 2 is the plain street fight with a target of 5.
constexpr int kFiveKillLevel = 2;

TEST(MainSceneResult, ATargetOfFiveCompletesOnceAtTheFifthKill) {
  MainSceneSession s(kFiveKillLevel, 0);
  s.spareHero();
  const int before = s.storedInt("Score");
  // Four is written straight into the counter, and the two frames give the completion check a
  // chance to fire too early. The fifth kill then has to come from a real defeat.
  s.setStatic("GameHandler.NOK", 4);
  s.frames(2);
  EXPECT_FALSE(s.getStatic("GameHandler.condition_checker").get<bool>()) << "completed before the target";
  EXPECT_EQ(s.storedInt("Score"), before);

  // The fifth comes the way a fight ends: the enemy's defeat.
  s.call("tag:Enemy", "StatusC", "Death");
  s.frames(1);
  EXPECT_EQ(s.nok(), 5);
  EXPECT_TRUE(s.getStatic("GameHandler.condition_checker").get<bool>());
  EXPECT_TRUE(s.handlerShows("Death_icon")) << "the kill indicator";
  // Five kills at 100 each.
  EXPECT_EQ(s.storedInt("Score"), before + 500);
  EXPECT_EQ(s.handler("CompleteScore"), "500");
  EXPECT_EQ(s.storedInt("Level2"), 1);

  // Long enough for the result panel to appear, and many more frames with the count still at the
  // target, in which a second payment would show.
  s.advance(3);
  EXPECT_TRUE(s.handlerShows("MC_Canvas"));
  EXPECT_EQ(s.storedInt("Score"), before + 500) << "paid more than once";
}

TEST(MainSceneResult, TheCoinAFallenEnemyDropsPaysTheHeroWhoWalksOverIt) {
  MainSceneSession s(kFiveKillLevel, 0);
  s.spareHero();
  s.call("tag:Enemy", "StatusC", "Death");
  s.frames(2);
  const nlohmann::json coin = s.ask({{"cmd", "find"}, {"path", "name:ArenaCoin"}})["position"];
  ASSERT_TRUE(coin.is_array()) << "the fallen enemy drops its coin";
  const int before = s.storedInt("Score");
  // The hero is put down on the coin's own position, read while the coin still exists; after the
  // pick-up the find is refused.
  s.ask({{"cmd", "move"}, {"path", "tag:Player"}, {"position", coin}});
  s.frames(2);
  EXPECT_FALSE(s.succeeds({{"cmd", "find"}, {"path", "name:ArenaCoin"}})) << "taken off the street";
  EXPECT_EQ(s.storedInt("Score"), before) << "paid when the coin's picture has gone";
  // The 20 coins arrive some time after the coin is taken, so a check made straight after the
  // touch would still see the old score.
  s.advance(2.1);
  EXPECT_EQ(s.storedInt("Score"), before + 20);
}

TEST(MainSceneResult, StarsFollowTheHerosHealth) {
  struct Case {
    int health, stars;
  };
  // Each limit is tested from both sides: 90 earns three stars and 89 two, 45 earns two and 44
  // one. Even zero health keeps one star.
  const Case cases[] = {{90, 3}, {89, 2}, {45, 2}, {44, 1}, {0, 1}};
  MainSceneSession s(kFiveKillLevel, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "health " << c.health);
    s.play(kFiveKillLevel, 0);
    // Health has to be set before the count reaches the target, because the stars are worked out
    // from it in the frame that completes the level.
    s.set("tag:Player", "StatusC", "health", c.health);
    s.setStatic("GameHandler.NOK", 5);
    s.frames(1);
    EXPECT_EQ(s.storedInt("Stars2"), c.stars);
    EXPECT_EQ(s.getStatic("GameHandler.starsnumber"), c.stars);
  }
}

TEST(MainSceneResult, DoubleCoinsPaysTwiceTheKillsMoreAndGreysTheButton) {
  MainSceneSession s(kFiveKillLevel, 0);
  s.spareHero();
  const int before = s.storedInt("Score");
  s.setStatic("GameHandler.NOK", 5);
  s.frames(1);
  s.advance(10);  // the result panel's reveal
  ASSERT_TRUE(s.shown("name:DoubleCoin_Btn"));
  s.click("DoubleCoin_Btn");
  s.frames(2);  // the video ends between frames
  // The first 500 is the normal pay for five kills; the button adds twice that, 1000, for 1500 in
  // all.
  EXPECT_EQ(s.storedInt("Score"), before + 500 + 1000);
  EXPECT_EQ(s.handler("CompleteScore"), "1000");
  EXPECT_EQ(s.get("name:DoubleCoin_Btn", "Button", "interactable"), false);
  // A second click has to be refused with a message naming the reason, and the score read after it
  // shows that nothing more was paid.
  EXPECT_NE(s.refused({{"cmd", "click"}, {"path", "name:DoubleCoin_Btn"}}).find("interactable"), std::string::npos);
  EXPECT_EQ(s.storedInt("Score"), before + 1500);
}

TEST(MainSceneResult, PauseNearlyStopsTimeAndResumeRestartsIt) {
  MainSceneSession s(kFiveKillLevel, 0);
  s.spareHero();
  s.advance(10.1);  // the pause button comes with the end of the intro
  s.click("Pause_Btn");
  EXPECT_TRUE(s.handlerShows("Pause_panel"));
  // A pause leaves a tiny time scale rather than the exact zero of the revive offer. The tolerance
  // is a thousandth of the value, so a true zero would fail here.
  EXPECT_NEAR(s.timeScale(), 0.000001, 1e-9);
  s.click("Resume");
  EXPECT_FALSE(s.handlerShows("Pause_panel"));
  EXPECT_EQ(s.timeScale(), 1.0);
}

TEST(MainSceneResult, EscapeOrThePadsStartPausesAndResumesOncePerPress) {
  MainSceneSession s(kFiveKillLevel, 0);
  s.spareHero();
  s.advance(10.1);
  s.click("Continue");  // the mission panel covers the HUD until it is dismissed
  s.ask({{"cmd", "key"}, {"key", "escape"}, {"action", "tap"}});
  s.frames(2);
  EXPECT_TRUE(s.handlerShows("Pause_panel"));
  EXPECT_NEAR(s.timeScale(), 0.000001, 1e-9) << "the press that paused must not also resume";
  // The pad closes a pause that the keyboard opened, so both inputs must act on the same pause
  // state.
  s.ask({{"cmd", "gamepad"}, {"button", "start"}, {"action", "tap"}});
  s.frames(2);
  EXPECT_FALSE(s.handlerShows("Pause_panel"));
  EXPECT_EQ(s.timeScale(), 1.0);
}

TEST(MainSceneResult, TheHerosFallFreezesTimeAndDecliningFailsTheMission) {
  MainSceneSession s(kFiveKillLevel, 0);
  // The hero is not spared in this test, so the 5000 damage takes the health down to zero.
  s.ask({{"cmd", "call"}, {"path", "tag:Player"}, {"component", "StatusC"}, {"op", "OnDamage"}, {"args", {5000, 0}}});
  s.frames(1);
  EXPECT_EQ(s.timeScale(), 0.0);
  EXPECT_TRUE(s.handlerShows("Player_health_restore"));
  EXPECT_FALSE(s.handlerShows("MF_Canvas"));
  s.advance(2);
  EXPECT_TRUE(s.handlerShows("Player_health_restore")) << "the offer waits for the player";
  EXPECT_EQ(s.heroHealth(), 0);

  s.click("Crossbtn");
  EXPECT_TRUE(s.handlerShows("MF_Canvas"));
  EXPECT_FALSE(s.handlerShows("Player_health_restore"));
  EXPECT_EQ(s.timeScale(), 1.0);
}

TEST(MainSceneResult, ANormalReviveRestoresTheHeroAndReArmsCompletion) {
  MainSceneSession s(kFiveKillLevel, 0);
  const std::string again = "mission already complete";
  // The count stays at five for the rest of the test. That is what lets the check pass again as
  // soon as the revive clears the guard.
  s.setStatic("GameHandler.NOK", 5);
  s.frames(2);
  ASSERT_TRUE(s.getStatic("GameHandler.condition_checker").get<bool>());
  EXPECT_EQ(s.ask({{"cmd", "logs"}, {"contains", again}}).size(), 0u) << "the check ran twice without a revive";

  s.ask({{"cmd", "call"}, {"path", "tag:Player"}, {"component", "StatusC"}, {"op", "OnDamage"}, {"args", {5000, 0}}});
  s.frames(1);
  ASSERT_TRUE(s.handlerShows("Player_health_restore"));
  s.click("WatchVideo");
  s.frames(1);  // the scripted video ends at the next frame's start
  EXPECT_EQ(s.heroHealth(), 100);
  EXPECT_EQ(s.timeScale(), 1.0);
  EXPECT_FALSE(s.handlerShows("Player_health_restore"));
  EXPECT_FALSE(s.handlerShows("MF_Canvas"));
  // The revive cleared the guard, so the per-frame check completed again (the controller
  // logs that it does not pay twice).
  EXPECT_TRUE(s.getStatic("GameHandler.condition_checker").get<bool>());
  // Exactly one entry: the check ran once more after the revive and then stopped, instead of
  // logging each frame.
  EXPECT_EQ(s.ask({{"cmd", "logs"}, {"contains", again}}).size(), 1u);
}

TEST(MainSceneResult, TheBeastFallenOnFourLegsGetsUpOnFourLegsAlone) {
  MainSceneSession s(kFiveKillLevel, 1);
  s.ask({{"cmd", "call"}, {"path", "/Players/Roster"}, {"component", "playerset"}, {"op", "transform_bane_tiger"}});
  // The change of body takes time. The assertion after it makes sure that the four-legged body is
  // the one up before the hero is felled.
  s.advance(2.5);
  ASSERT_TRUE(s.ask({{"cmd", "find"}, {"path", "/Players/Hero1Tiger"}})["activeSelf"].get<bool>());
  s.ask({{"cmd", "call"}, {"path", "tag:Player"}, {"component", "StatusC"}, {"op", "OnDamage"}, {"args", {5000, 0}}});
  s.frames(1);
  ASSERT_TRUE(s.handlerShows("Player_health_restore"));
  s.click("WatchVideo");
  s.frames(1);
  EXPECT_TRUE(s.ask({{"cmd", "find"}, {"path", "/Players/Hero1Tiger"}})["activeSelf"].get<bool>());
  EXPECT_FALSE(s.ask({{"cmd", "find"}, {"path", "/Players/Hero1"}})["activeSelf"].get<bool>())
      << "the giant body must not stand up beside the four-legged one";
  EXPECT_EQ(s.heroHealth(), 100);
}

}  // namespace
}  // namespace bolt::test
