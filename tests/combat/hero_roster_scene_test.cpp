// The hero roster on the real "Main_Scene" through the executable's driver: the stored hero's
// entries, the health bars, the beast's two bodies and the spawn of a hero that arrives.
#include <gtest/gtest.h>

#include <string>

#include "tests/flow/main_scene_session.h"

namespace bolt::test {
namespace {

using Json = JsonSession::Json;

// Drives the loaded main scene through JSON commands and reads the results back by object path,
// component and field, so no test holds a pointer into the game. RosterSession adds short forms
// for the roster object, whose components keep the per-hero arrays and the beast's switch. The
// body in play is whichever one carries the Player tag, so a switch is seen as playerPath changing
// from one body to the other. Time passes only when a test asks for it, which lets the switches be
// checked partway through.
constexpr const char* kRoster = "/Players/Roster";
constexpr const char* kGiant = "/Players/Hero1";
constexpr const char* kFourLegs = "/Players/Hero1Tiger";
constexpr const char* kBeastButtons = "/TouchCanvas/Robot_btns1";

// A reference arrives as a JSON object with a path. Anything else, such as an unset reference,
// gives an empty string, so two unset references compare equal.
std::string pathOf(const Json& ref) { return ref.is_object() ? ref.value("path", "") : ""; }

class RosterSession : public MainSceneSession {
 public:
  using MainSceneSession::MainSceneSession;
  Json roster(const std::string& component, const std::string& field) { return get(kRoster, component, field); }
  // Reads the object's own flag and not that of its parents, so a button can count as shown inside
  // a hidden group.
  bool selfShown(const std::string& path) { return get(path, "Object", "activeSelf") == true; }
  // Looks the tag up afresh on each call, because the tag moves between the beast's two bodies.
  std::string playerPath() { return ask({{"cmd", "find"}, {"path", "tag:Player"}}).value("path", ""); }
  int health(const std::string& path) { return asInt(get(path, "StatusC", "health")); }
  std::string animatorState(const std::string& field) { return roster("playerset", field).value("state", ""); }
  /// Keeps both of the beast's bodies out of the level's fight for the length of a test.
  void spareBeast() {
    set(kGiant, "StatusC", "immortal", true);
    set(kFourLegs, "StatusC", "immortal", true);
  }
};

TEST(HeroRoster, TheStoredHeroPicksItsEntryOfEveryPerHeroArray) {
  RosterSession s(2, 0);
  // The order goes down and then up, so leftovers of the hero before would show, and it ends on
  // hero 1, whose second body is checked after the loop.
  for (int hero : {2, 0, 1}) {
    SCOPED_TRACE(testing::Message() << "hero " << hero);
    // Values other than 0 are planted before the scene is played again, so the zeros read further
    // down prove that the start resets them.
    s.setStatic("Transformation.vehicleNumber", 3);
    s.setStatic("Transformation.player_number", 4);
    s.play(2, hero);
    const std::string i = std::to_string(hero);
    EXPECT_EQ(pathOf(s.roster("Transformation", "Robot")), pathOf(s.roster("Transformation", "Robots." + i)));
    EXPECT_EQ(pathOf(s.roster("playerset", "transformer")), pathOf(s.roster("playerset", "transformers." + i)));
    EXPECT_EQ(pathOf(s.roster("playerset", "tiger")), pathOf(s.roster("playerset", "tigers." + i)));
    const std::string robot = pathOf(s.roster("Transformation", "Robot"));
    // rfind with position 0 tests for a prefix. The added slash keeps a path under
    // "/Players/Hero1Tiger" from passing as one under "/Players/Hero1".
    EXPECT_EQ(pathOf(s.roster("Transformation", "anim")).rfind(robot + "/", 0), 0u) << "the robot's own animator";
    for (int other = 0; other < 3; ++other) {
      const std::string j = std::to_string(other);
      // Exactly the chosen hero's set may be on; the inner loop also checks that the other two are
      // off.
      EXPECT_EQ(s.roster("Transformation", "Robot_btns." + j).value("activeSelf", false), other == hero) << "buttons " << j;
      EXPECT_EQ(s.roster("CarOn", "Jet." + j).value("activeSelf", false), other == hero) << "gun set " << j;
    }
    EXPECT_EQ(s.getStatic("Transformation.vehicleNumber"), 0);
    EXPECT_EQ(s.getStatic("Transformation.player_number"), 0);
    EXPECT_FLOAT_EQ(s.get("/RPG_camera", "OrbitCamera", "targetHeight").get<float>(), 2.4f);
    EXPECT_FLOAT_EQ(s.get("/RPG_camera", "OrbitCamera", "distance").get<float>(), 4.0f);
  }
  EXPECT_EQ(pathOf(s.roster("playerset", "tiger")), kFourLegs) << "hero 1 is the one with two bodies";
}

TEST(HeroRoster, HealthFiftyFillsHalfTheHeroBarAndAQuarterOfTheBeastBar) {
  RosterSession s(2, 1);
  s.spareBeast();
  s.set("tag:Player", "StatusC", "health", 50);
  s.frames(2);
  // The same health is read on two scales: 50 of 100 fills 0.5 and 50 of 200 fills 0.25.
  EXPECT_NEAR(s.roster("Transformation", "HealthImage").value("fill", -1.0), 0.5, 1e-4);
  EXPECT_NEAR(s.roster("playerset", "HealthImage").value("fill", -1.0), 0.25, 1e-4);
  s.set("tag:Player", "StatusC", "health", 200);
  s.frames(1);
  EXPECT_NEAR(s.roster("playerset", "HealthImage").value("fill", -1.0), 1.0, 1e-4) << "the beast's bar is full at 200";
}

TEST(HeroRoster, TheBeastSwitchesBodiesOnTimeAndCarriesItsDamageBothWays) {
  RosterSession s(2, 1);
  s.spareBeast();
  ASSERT_EQ(s.playerPath(), kGiant) << "the beast starts as the giant";
  // A value below the beast's full 200, so finding it on the other body shows that it was carried
  // over and not filled up afresh.
  s.set(kGiant, "StatusC", "health", 140);

  s.call(kRoster, "playerset", "transform_bane_tiger");
  EXPECT_FALSE(s.selfShown(std::string(kBeastButtons) + "/bane_btn"));
  EXPECT_FALSE(s.selfShown(std::string(kBeastButtons) + "/bane_btns"));
  EXPECT_TRUE(s.selfShown(std::string(kBeastButtons) + "/tiger_btn")) << "four-legged controls come at the start";
  EXPECT_TRUE(s.selfShown(std::string(kBeastButtons) + "/GorrilaIcon"));
  EXPECT_FALSE(s.selfShown(std::string(kBeastButtons) + "/TransformerIcon"));
  EXPECT_EQ(s.animatorState("anim"), "Giant2HandSlamSwing");
  s.call(kRoster, "playerset", "transform_tiger_bane");  // pressed mid-switch: refused
  // The bodies change between 0.6 and 0.9 seconds after the call. Had the refused press been
  // obeyed, the four-legged body would not be in play at the second check.
  s.advance(0.6);
  EXPECT_EQ(s.playerPath(), kGiant) << "still swinging";
  s.advance(0.3);
  EXPECT_EQ(s.playerPath(), kFourLegs);
  EXPECT_FALSE(s.selfShown(kGiant));
  EXPECT_EQ(pathOf(s.get("/RPG_camera", "OrbitCamera", "target")), kFourLegs);
  EXPECT_EQ(s.health(kFourLegs), 140);
  // Lets the first switch run out, 2.5 seconds in all, so that the next call is not refused as
  // coming mid-switch.
  s.advance(1.6);

  s.set(kFourLegs, "StatusC", "health", 90);  // hurt on four legs
  s.call(kRoster, "playerset", "transform_tiger_bane");
  EXPECT_EQ(s.animatorState("anim1"), "4LegsDeath");
  EXPECT_FALSE(s.selfShown(std::string(kBeastButtons) + "/tiger_btn"));
  EXPECT_FALSE(s.selfShown(std::string(kBeastButtons) + "/bane_btn")) << "the giant's controls wait for its end";
  EXPECT_TRUE(s.selfShown(std::string(kBeastButtons) + "/TransformerIcon"));
  // The way back takes longer: the four-legged body is still in play at 1.2 seconds and the giant
  // is back by 1.4.
  s.advance(1.2);
  EXPECT_EQ(s.playerPath(), kFourLegs);
  s.advance(0.2);
  EXPECT_EQ(s.playerPath(), kGiant);
  EXPECT_FALSE(s.selfShown(kFourLegs));
  EXPECT_EQ(s.health(kGiant), 90) << "the damage taken on four legs is still missing";
  EXPECT_TRUE(s.selfShown(std::string(kBeastButtons) + "/bane_btn"));
  EXPECT_TRUE(s.selfShown(std::string(kBeastButtons) + "/bane_btns"));
  EXPECT_EQ(pathOf(s.get("/RPG_camera", "OrbitCamera", "target")), kGiant);
}

TEST(HeroRoster, AHeroWithOneBodyNeverSwitches) {
  RosterSession s(2, 0);
  s.call(kRoster, "playerset", "transform_bane_tiger");
  // Longer than either of the beast's switches needs, so a switch that was merely slow would have
  // happened by now.
  s.advance(2.5);
  EXPECT_EQ(s.playerPath(), "/Players/Hero0");
  EXPECT_FALSE(s.selfShown(kFourLegs));
}

TEST(HeroRoster, AnArrivingHeroKeepsARestoredPositionOnceThenTakesItsSpawnPoint) {
  RosterSession s(2, 0);
  s.spareHero();
  // The spawn point is told apart by its name, which the hero's spawnPointName is set to below; x
  // = 5 and z = 7 are the values looked for at the end.
  s.ask({{"cmd", "create"}, {"name", "HeroArrives"}, {"position", {5, 0, 7}}, {"rotation", {0, 90, 0}}});
  s.ask({{"cmd", "create"}, {"name", "StrayCamera"}, {"tag", "MainCamera"}});
  s.set("tag:Player", "StatusC", "spawnPointName", "HeroArrives");
  // This static flag works once: the first SpawnPlayerC finds it set, leaves the position alone
  // and clears it, so the second one moves the hero.
  s.setStatic("SpawnPlayerC.onLoadGame", true);
  // Taken from the hero's topmost parent, because that is the object a spawn moves.
  const Json before = s.get("/Players", "Object", "position");

  s.ask({{"cmd", "create"}, {"name", "Spawn1"}});
  s.ask({{"cmd", "add"}, {"path", "/Spawn1"}, {"component", "SpawnPlayerC"}});
  s.frames(1);
  EXPECT_EQ(s.get("/Players", "Object", "position"), before) << "the restored position stands";
  EXPECT_EQ(s.getStatic("SpawnPlayerC.onLoadGame"), false);
  EXPECT_FALSE(s.succeeds({{"cmd", "find"}, {"path", "/StrayCamera"}})) << "only the orbit camera stays";
  EXPECT_TRUE(s.succeeds({{"cmd", "find"}, {"path", "/RPG_camera"}}));

  // A second object with its own SpawnPlayerC stands for the next arrival, this time with the flag
  // already cleared.
  s.ask({{"cmd", "create"}, {"name", "Spawn2"}});
  s.ask({{"cmd", "add"}, {"path", "/Spawn2"}, {"component", "SpawnPlayerC"}});
  s.frames(1);
  const Json moved = s.get("/Players", "Object", "position");
  EXPECT_NEAR(moved[0].get<double>(), 5, 1e-4) << "the hero's topmost parent goes to the spawn point";
  EXPECT_NEAR(moved[2].get<double>(), 7, 1e-4);
  const Json hero = s.get("tag:Player", "Object", "position");
  for (int axis = 0; axis < 3; ++axis) {
    const char* key[] = {"PlayerX", "PlayerY", "PlayerZ"};
    // The default of -999 is far from any position used here, so a key that was not stored fails
    // the comparison. What is stored is the hero's own position, not that of the parent that was
    // moved.
    const Json stored = s.ask({{"cmd", "prefs.get"}, {"key", key[axis]}, {"type", "float"}, {"default", -999.0}});
    EXPECT_NEAR(stored.get<double>(), hero[axis].get<double>(), 0.05) << key[axis];
  }
}

}  // namespace
}  // namespace bolt::test
