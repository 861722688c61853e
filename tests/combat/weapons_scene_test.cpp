// The hero's ranged moves and pick-ups on the real "Main_Scene" through the executable's driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/flow/main_scene_session.h"

namespace bolt::test {
namespace {

// Plays a real level by sending commands and checks what the player would see: buttons that work,
// objects that appear and objects that vanish. A test opens a session for one level and hero,
// presses a touch button or moves the hero, lets time pass with `advance` or `frames`, then asks
// again by path or by "name:". Successive advances add up within a session, so the expected times
// depend on the order of the steps.
class WeaponsScene : public MainSceneSession {
 public:
  WeaponsScene(int level, int hero) : MainSceneSession(level, hero) {
    call("/GameHandler", "GameHandler", "SkipCutScene");
    call("/GameHandler", "GameHandler", "Continue");
    spareHero();
    frames(2);
  }
  // True only when the driver refuses to find the path at all; an object that is merely hidden is
  // checked with `shown` instead.
  bool gone(const std::string& path) { return refused({{"cmd", "find"}, {"path", path}}) != ""; }
  // Needs both conditions, so a false result can mean either a greyed-out button or a hidden one.
  bool usable(const std::string& button) { return get(button, "Button", "interactable") == true && shown(button); }
  void press(const std::string& button) { ask({{"cmd", "click"}, {"path", button}}); }
  /// Puts the hero on `path`'s spot and lets the physics see it.
  void stepOnto(const std::string& hero, const std::string& path) {
    const Json at = ask({{"cmd", "find"}, {"path", path}})["position"];
    // A failed assertion leaves only this helper: the calling test goes on with the hero where it
    // was.
    ASSERT_TRUE(at.is_array()) << path;
    ask({{"cmd", "move"}, {"path", hero}, {"position", at}});
    frames(4);
  }
};

const std::string kRobotButtons = "/TouchCanvas/Robot_btns0/";

TEST(WeaponsScene, TheRobotsFireBoltButtonComesBackAfterTenAndAHalfSeconds) {
  WeaponsScene s(28, 0);
  const std::string fire = kRobotButtons + "FireBoltBtn";
  ASSERT_TRUE(s.usable(fire));
  s.press(fire);
  EXPECT_FALSE(s.usable(fire));
  s.advance(0.7);
  EXPECT_TRUE(s.shown("name:FireBolt")) << "the bolt is out half a second after the press";
  // The advances add up to 0.7, 10.3 and 10.6 s after the press, which brackets the return at 10.5
  // s.
  s.advance(9.6);
  EXPECT_FALSE(s.usable(fire)) << "10.3 s after";
  s.advance(0.3);
  EXPECT_TRUE(s.usable(fire)) << "10.6 s after";
}

TEST(WeaponsScene, TheFlameThrowerBurnsFromOneToThreeSecondsAndComesBackAtTwelve) {
  WeaponsScene s(28, 0);
  const std::string flame = kRobotButtons + "FlameBtn";
  s.press(flame);
  struct Moment {
    double at;  // seconds after the press
    bool burning;
    bool usable;
  };
  // Samples 0.1 s either side of each change, at 1, 3 and 12 s. The rows must stay in ascending
  // order, because the loop advances by the difference between neighbours.
  const Moment moments[] = {{0.9, false, false}, {1.1, true, false}, {2.9, true, false},
                            {3.1, false, false}, {11.9, false, false}, {12.1, false, true}};
  double now = 0;
  for (const Moment& m : moments) {
    SCOPED_TRACE(testing::Message() << m.at << " s after the press");
    s.advance(m.at - now);
    now = m.at;
    EXPECT_EQ(s.shown("/Players/Hero0/FlamePlane"), m.burning) << "the flame collider";
    EXPECT_EQ(s.shown("/Players/Hero0/Flame"), m.burning) << "the flame";
    EXPECT_EQ(s.usable(flame), m.usable);
  }
}

TEST(WeaponsScene, TheDragonsBreathHidesItsButtonWhileItBlows) {
  WeaponsScene s(28, 2);
  const std::string breath = "/TouchCanvas/Robot_btns2/BreathBtn";
  ASSERT_TRUE(s.usable(breath));
  s.press(breath);
  EXPECT_FALSE(s.shown(breath));
  s.advance(0.5);
  EXPECT_TRUE(s.shown("name:FlameBreath"));
  s.advance(1.0);
  EXPECT_TRUE(s.usable(breath));
}

TEST(WeaponsScene, AGunPickUpArmsEachHeroAndWakesOnlyItsOwnWave) {
  // Each hero needs a fresh session, since taking the pick-up uses it up and wakes the wave.
  for (int hero = 0; hero < 3; ++hero) {
    SCOPED_TRACE(testing::Message() << "hero " << hero);
    WeaponsScene s(28, hero);
    const std::string self = "/Players/Hero" + std::to_string(hero);
    const std::string level = "/Levels/Level28/";
    EXPECT_FALSE(s.shown(level + "Enemies/Wave1"));
    EXPECT_FALSE(s.shown(self + "/GunL"));
    EXPECT_FALSE(s.usable("/TouchCanvas/WeaponControls/GunShoot"));
    s.stepOnto(self, level + "GunPickup1");
    EXPECT_TRUE(s.shown(level + "Enemies/Wave1"));
    EXPECT_FALSE(s.shown(level + "Enemies/Wave2")) << "the next pick-up's wave waits";
    EXPECT_TRUE(s.shown(self + "/GunL"));
    EXPECT_TRUE(s.shown(self + "/GunR"));
    EXPECT_TRUE(s.usable("/TouchCanvas/WeaponControls/GunShoot"));
    EXPECT_TRUE(s.gone(level + "GunPickup1")) << "taken";
  }
}

TEST(WeaponsScene, PickingAWeaponPutsItInTheHerosHand) {
  WeaponsScene s(29, 1);
  const std::string hand = "/Players/Hero1/WeaponHand/";
  const std::string pick = "/TouchCanvas/WeaponControls/Pick";
  EXPECT_FALSE(s.shown(pick));
  s.stepOnto("/Players/Hero1", "/Levels/Level29/WeaponPickup3");
  ASSERT_TRUE(s.usable(pick));
  s.press(pick);
  s.frames(4);
  EXPECT_TRUE(s.shown(hand + "Weapon3"));
  EXPECT_FALSE(s.shown(hand + "Weapon1"));
  EXPECT_FALSE(s.shown("/Levels/Level29/WeaponPickup3"));
  EXPECT_FALSE(s.shown(pick)) << "the pick-up is gone from under the hero";
  s.stepOnto("/Players/Hero1", "/Levels/Level29/WeaponPickup1");
  s.press(pick);
  s.frames(2);
  EXPECT_TRUE(s.shown(hand + "Weapon1")) << "a later pick swaps the weapon";
  EXPECT_FALSE(s.shown(hand + "Weapon3"));
}

TEST(WeaponsScene, TheRobotsFlameBurnsAParkedCar) {
  WeaponsScene s(28, 0);
  const std::string car = "/Levels/Level28/BurnableCar1";
  const JsonSession::Json at = s.ask({{"cmd", "find"}, {"path", car}})["position"];
  ASSERT_TRUE(at.is_array());
  // Beside the car, facing it: the flame reaches 1 to 4 units ahead.
  s.ask({{"cmd", "move"}, {"path", "/Players/Hero0"}, {"position", {at[0].get<double>() + 3.5, 0.0, at[2].get<double>()}},
         {"rotation", {0, -90, 0}}});
  s.frames(3);
  s.press(kRobotButtons + "FlameBtn");
  // The flame starts 1 s after the press, so by 1.3 s it has burned for about 0.3 s.
  s.advance(1.3);
  EXPECT_FALSE(s.shown(car));
  EXPECT_TRUE(s.shown("name:WreckCar"));
  EXPECT_NEAR(s.ask({{"cmd", "find"}, {"path", "name:WreckBlast"}})["position"][1].get<double>(), 2.5, 1e-3);
  EXPECT_NEAR(s.ask({{"cmd", "find"}, {"path", "name:WreckCoins"}})["position"][1].get<double>(), 1.5, 1e-3);
  // This makes 4.5 s since the press. The wreck was already there at 1.3 s, so its 3 s are over by
  // 4.3 s at the latest.
  s.advance(3.2);
  EXPECT_TRUE(s.gone("name:WreckCar")) << "the wreck stays 3 s";
}

TEST(WeaponsScene, TheAutopilotArmsItselfOnTheWayInBothLevels) {
  struct Run {
    int level;
    std::vector<std::string> armed;  // one of them shown once the autopilot has been at the pick-ups
  };
  const std::string hand = "/Players/Hero0/WeaponHand/";
  const Run runs[] = {{28, {"/Players/Hero0/GunL"}}, {29, {hand + "Weapon1", hand + "Weapon2", hand + "Weapon3"}}};
  for (const Run& r : runs) {
    SCOPED_TRACE(testing::Message() << "level " << r.level);
    // Uses the base session directly, so the skipping and hero-sparing of WeaponsScene do not run
    // before the autopilot.
    MainSceneSession s(r.level, 0);
    EXPECT_EQ(s.ask({{"cmd", "autoplay"}})["outcome"], "completed");
    EXPECT_TRUE(std::any_of(r.armed.begin(), r.armed.end(), [&](const std::string& w) { return s.shown(w); }));
  }
}

}  // namespace
}  // namespace bolt::test
