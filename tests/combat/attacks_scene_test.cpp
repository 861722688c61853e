// The special moves on the real "Main_Scene" through the executable's driver: each hero's
// buttons, the markers on its model, and presses that go through the buttons' wiring.
#include <gtest/gtest.h>

#include <string>

#include "tests/flow/main_scene_session.h"

namespace bolt::test {
namespace {

const std::string kMoves = "/TouchCanvas/AttackMoves/";

// Skips the cut scene and continues into level 2 before any test code runs, because the moves are
// pressed during play. The session spares the hero so that a fight cannot end a timed check early.
class AttacksScene : public MainSceneSession {
 public:
  explicit AttacksScene(int hero) : MainSceneSession(2, hero) {
    call("/GameHandler", "GameHandler", "SkipCutScene");
    call("/GameHandler", "GameHandler", "Continue");
    spareHero();
    frames(2);
  }
  Json attacks(const std::string& field) { return get("/Attacks", "Attacks", field); }
  int liveEffects() { return asInt(ask({{"cmd", "call"}, {"path", "/Attacks"}, {"component", "Attacks"}, {"op", "liveEffects"}})); }
  // Both halves are needed: a button can still be interactable while its parent is hidden, and a
  // disabled one can still be shown.
  bool usable(const std::string& button) { return get(kMoves + button, "Button", "interactable") == true && shown(kMoves + button); }
  void press(const std::string& button) { ask({{"cmd", "click"}, {"path", kMoves + button}}); }
  std::string pressState(const std::string& object) {
    return ask({{"cmd", "call"}, {"path", kMoves + object}, {"component", "Animator"}, {"op", "GetState"}}).get<std::string>();
  }
};

TEST(AttacksScene, PressesPlayTheirButtonsPressAnimations) {
  struct Press {
    int hero;
    std::string button, animated, state;
  } presses[] = {{0, "Moves0/Flame", "Moves0/Flame", "button"},
                 {0, "Moves0/Rocket_btn", "Moves0/Rocket_btn", "rocketanim"},
                 {1, "Moves1/ballcanves/ball_power1", "Moves1/ballcanves/ball_power1", "button"},
                 {1, "Moves1/ballcanves/ball_power1", "Moves1", "attack"}};
  for (const Press& p : presses) {
    SCOPED_TRACE(p.button + " animates " + p.animated);
    // A new session for each row, since a press takes the animator out of Rest. The last two rows
    // make the same press but watch two animators, the button's own and the one on its whole
    // group.
    AttacksScene s(p.hero);
    EXPECT_EQ(s.pressState(p.animated), "Rest");
    s.press(p.button);
    EXPECT_EQ(s.pressState(p.animated), p.state);
  }
}

TEST(AttacksScene, EachHeroGetsItsEntriesItsMarkersAndOnlyItsButtons) {
  for (int hero = 0; hero < 3; ++hero) {
    SCOPED_TRACE(testing::Message() << "hero " << hero);
    AttacksScene s(hero);
    const std::string model = "/Players/Hero" + std::to_string(hero);
    EXPECT_EQ(s.attacks("Player").value("path", ""), model);
    EXPECT_EQ(s.attacks("E_plane").value("path", ""), model + "/Strike");
    EXPECT_EQ(s.attacks("Particle_position").value("path", ""), model + "/Power1Marker") << "found on the shown hero";
    for (int g = 0; g < 3; ++g) EXPECT_EQ(s.shown(kMoves + "Moves" + std::to_string(g)), g == hero) << "group " << g;
  }
}

TEST(AttacksScene, TheRobotsBoltButtonFiresThreeBurstsAndComesBackAfterThreeSeconds) {
  AttacksScene s(0);
  ASSERT_TRUE(s.usable("Moves0/btn_power1"));
  s.press("Moves0/btn_power1");
  EXPECT_FALSE(s.usable("Moves0/btn_power1"));
  EXPECT_NE(s.refused({{"cmd", "click"}, {"path", kMoves + "Moves0/btn_power1"}}), "") << "a disabled button takes no tap";
  // The bursts come at 0.5, 1.0 and 1.5 s, so all three are out at 1.6. The button is checked at
  // 3.1 s, just after its 3 s, and the copies at 4.7 s, after they go together at 4.5.
  s.advance(1.6);
  EXPECT_EQ(s.liveEffects(), 3);
  EXPECT_GT(s.asInt(s.get("name:AttackFireBolt", "HitVolume", "totalDamage")), 0) << "armed by the hero";
  s.advance(1.5);
  EXPECT_TRUE(s.usable("Moves0/btn_power1"));
  s.advance(1.6);
  EXPECT_EQ(s.liveEffects(), 0);
}

TEST(AttacksScene, TheBeastsFireballHidesItsControlsAndGivesThemBackInTwoSteps) {
  AttacksScene s(1);
  s.press("Moves1/ballcanves/ball_power1");
  EXPECT_FALSE(s.shown(kMoves + "Moves1/ballcanves"));
  // The controls and the shoot button come back at 1.6 s and the power button at 2.6, so the
  // checks at 1.7 and 2.7 s fall just behind each step.
  s.advance(1.7);
  EXPECT_TRUE(s.usable("Moves1/ballcanves/ballshootbtn"));
  EXPECT_FALSE(s.usable("Moves1/ballcanves/ball_power1"));
  s.advance(1.0);
  EXPECT_TRUE(s.usable("Moves1/ballcanves/ball_power1"));
}

TEST(AttacksScene, TheDragonsRocketsHideTheirButtonBrieflyAndPointTheHerosWay) {
  AttacksScene s(2);
  s.press("Moves2/Drone_Rocket_btn");
  EXPECT_FALSE(s.shown(kMoves + "Moves2/Drone_Rocket_btn"));
  const JsonSession::Json at = s.ask({{"cmd", "find"}, {"path", "/Players/Hero2"}})["position"];
  // The hero turns after the press but before the rockets leave at 0.1 s, so an angle of 70 shows
  // that the rotation is read when they spawn and not when the button is pressed.
  s.ask({{"cmd", "move"}, {"path", "/Players/Hero2"}, {"position", at}, {"rotation", {0, 70, 0}}});
  s.advance(0.2);
  EXPECT_EQ(s.liveEffects(), 2);
  const JsonSession::Json rocket = s.ask({{"cmd", "find"}, {"path", "name:AttackRocket"}});
  EXPECT_NEAR(rocket["rotation"][1].get<double>(), 70, 0.01);
  // 0.8 s after the press, past the 0.6 s for which the button is hidden.
  s.advance(0.6);
  EXPECT_TRUE(s.usable("Moves2/Drone_Rocket_btn"));
}

}  // namespace
}  // namespace bolt::test
