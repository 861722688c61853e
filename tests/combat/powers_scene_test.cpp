// The level power, the allowances and the skill pick-ups on the real gameplay scene, through
// the executable's driver.
#include <gtest/gtest.h>

#include <string>

#include "tests/flow/main_scene_session.h"

namespace bolt::test {
namespace {

using Json = nlohmann::json;

// Sends JSON commands to the game through a MainSceneSession and judges by the replies: a find
// that succeeds means the object exists, shown tells whether a button is visible, and get reads a
// component's field. Where one session serves several levels or heroes, playToTheControls runs
// again for each before any input. The effect expected from a skill is read from the hero's own
// skills list, so these tests check which index fires and not which effect is stored there.
bool exists(MainSceneSession& s, const std::string& path) { return s.succeeds({{"cmd", "find"}, {"path", path}}); }

TEST(PowersScene, OddLevelsShowTheBurstEvenLevelsTheSlamAndEachStrikesOnce) {
  struct Case {
    int level;
    std::string shown, hidden, effect;
  };
  MainSceneSession s(1, 0);
  for (const Case& c : {Case{1, "Power_btn_2", "Power_btn_1", "PowerBurst"}, Case{2, "Power_btn_1", "Power_btn_2", "PowerSlam"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    s.playToTheControls(c.level, 0);
    EXPECT_TRUE(s.shown("name:" + c.shown));
    EXPECT_FALSE(s.shown("name:" + c.hidden));
    s.click(c.shown);
    EXPECT_FALSE(s.shown("name:" + c.shown));
    // 0.6 s goes just past the half-second delay. The 5 s further down outlast the effect, so
    // finding it then would mean that it had stayed or struck again.
    s.advance(0.6);
    EXPECT_TRUE(exists(s, "name:" + c.effect)) << "the power strikes half a second after the press";
    s.advance(5);
    EXPECT_FALSE(exists(s, "name:" + c.effect));
    EXPECT_FALSE(s.shown("name:" + c.shown)) << "single use";
    EXPECT_FALSE(s.shown("name:" + c.hidden));
  }
}

TEST(PowersScene, TheHeroLaunchedAboveTheCapIsPutBackToOneHundred) {
  MainSceneSession s(3, 1);
  s.playToTheControls(3, 1);
  // 160 is above the cap and has to come down, while 100 is the cap itself and has to stay. The
  // tolerance of 0.3 leaves room for movement within the one frame.
  for (double height : {160.0, 100.0}) {
    s.ask({{"cmd", "move"}, {"path", "tag:Player"}, {"position", {4, height, 4}}});
    s.frames(1);
    const Json at = s.ask({{"cmd", "find"}, {"path", "tag:Player"}})["position"];
    EXPECT_NEAR(at[1].get<double>(), 100.0, 0.3) << "from " << height;
    EXPECT_NEAR(at[0].get<double>(), 4.0, 0.3);
  }
}

TEST(PowersScene, TheSpellSoundsSevenTimesAndTheEighthPressHidesIt) {
  MainSceneSession s(2, 2);
  s.playToTheControls(2, 2);
  for (int press = 1; press <= 8; ++press) {
    s.click("MegicSpellButton");
    EXPECT_EQ(s.shown("name:MegicSpellButton"), press <= 7) << "press " << press;
  }
  // The press that hides the button is counted as well, so the counter ends at 8 although the
  // spell sounds 7 times.
  EXPECT_EQ(s.get("name:Powers", "PowersController", "spell"), 8);
}

TEST(PowersScene, EachHeroFiresItsMappedSkillsFromThePickUps) {
  struct PickUp {
    std::string name;
    int index;
    std::string log;
  };
  MainSceneSession s(2, 0);
  for (int hero = 0; hero < 3; ++hero) {
    SCOPED_TRACE("hero " + std::to_string(hero));
    s.playToTheControls(2, hero);
    const Json skills = s.get("tag:Player", "PlayerController", "skills");
    // The indices read below are 6 and 4, and the size check keeps them inside the array.
    ASSERT_TRUE(skills.is_array() && skills.size() >= 8) << skills.dump();
    for (const PickUp& p : {PickUp{"SkillPickup", 6, "getting power"}, PickUp{"PowerOrb", 4, "Lag gya"}}) {
      const std::string spawn = skills[p.index]["spawn"].get<std::string>();
      // Takes the part after the colon as the name of the spawned object, so "template:X" looks
      // for X. Without a colon, find gives npos, npos + 1 wraps to 0 and the whole string is used.
      const std::string effect = "name:" + spawn.substr(spawn.find(':') + 1);
      const std::string pickUp = "/Levels/Level2/" + p.name;
      const Json at = s.ask({{"cmd", "find"}, {"path", pickUp}})["position"];
      ASSERT_TRUE(at.is_array()) << p.name << " is not in level 2";
      EXPECT_FALSE(exists(s, effect));
      s.ask({{"cmd", "move"}, {"path", "tag:Player"}, {"position", at}});
      s.frames(3);
      EXPECT_TRUE(exists(s, effect)) << p.name << " fires skill index " << p.index << " (" << effect << ")";
      EXPECT_FALSE(exists(s, pickUp)) << "taken";
      // The log runs on through the whole session, so each hero adds one line per kind of pick-up:
      // 1 is expected after hero 0 and 3 after hero 2.
      EXPECT_EQ(s.ask({{"cmd", "logs"}, {"contains", p.log}}).size(), static_cast<size_t>(hero + 1)) << "once per pick-up";
      s.advance(2);
    }
  }
}

// The touch controls are one set for every hero: their skill buttons reach the body in play.
TEST(PowersScene, TheHudsSkillButtonsFireTheSkillsOfTheHeroInPlay) {
  struct Press {
    std::string button;
    int index;
  } presses[] = {{"Skill1", 0}, {"Skill2", 1}, {"FireButton", 2}};
  MainSceneSession s(2, 0);
  for (int hero = 0; hero < 3; ++hero) {
    SCOPED_TRACE("hero " + std::to_string(hero));
    s.playToTheControls(2, hero);
    const Json skills = s.get("tag:Player", "PlayerController", "skills");
    for (const Press& p : presses) {
      const std::string spawn = skills[p.index]["spawn"].get<std::string>();
      const std::string effect = "name:" + spawn.substr(spawn.find(':') + 1);
      s.advance(4);  // what an earlier press left has gone
      ASSERT_FALSE(exists(s, effect)) << p.button;
      s.click(p.button);
      s.frames(2);
      EXPECT_TRUE(exists(s, effect)) << p.button << " fires skill index " << p.index << " (" << effect << ")";
    }
    // Three buttons were pressed but only FireButton adds to this counter. It reads 1 for each
    // hero, so the count must not carry over from the hero before.
    EXPECT_EQ(s.get("name:Powers", "PowersController", "fire"), 1) << "the allowance counts the use";
  }
}

}  // namespace
}  // namespace bolt::test
