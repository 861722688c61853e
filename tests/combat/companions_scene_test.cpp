// The summoning skill and the returning monsters on the real gameplay scene, through the
// executable's driver.
#include <gtest/gtest.h>

#include <string>

#include "tests/flow/main_scene_session.h"

namespace bolt::test {
namespace {

using Json = nlohmann::json;

// Key 9, the ninth skill; the HUD's PET button holds the same skill's virtual button.
void tapSummon(MainSceneSession& s) {
  s.ask({{"cmd", "key"}, {"key", "9"}, {"action", "tap"}});
  s.frames(3);
}

Json position(MainSceneSession& s, const std::string& path) { return s.ask({{"cmd", "find"}, {"path", path}})["position"]; }

TEST(CompanionsScene, EachHeroSummonsItsCompanionWhichGrowsWithTheHerosLevel) {
  struct Case {
    int hero;
    std::string pet;
  };
  // One session serves all three heroes; playToTheControls brings up the level again with the next
  // one.
  MainSceneSession s(32, 0);
  for (const Case& c : {Case{0, "CompanionPup"}, Case{1, "CompanionCub"}, Case{2, "CompanionDrake"}}) {
    SCOPED_TRACE("hero " + std::to_string(c.hero));
    s.playToTheControls(32, c.hero);
    EXPECT_TRUE(s.shown("name:Summon"));
    EXPECT_EQ(s.get("name:Summon", "TouchButton", "buttonName"), "Skill9");
    EXPECT_FALSE(s.succeeds({{"cmd", "find"}, {"path", "name:" + c.pet}})) << "no companion before the summon";
    // Set before the tap, because the companion's stats are worked out from the hero's level when
    // it is raised.
    s.set("tag:Player", "StatusC", "level", 50);
    tapSummon(s);
    ASSERT_TRUE(s.shown("name:" + c.pet)) << "key 9 / the PET button summons";
    EXPECT_EQ(s.get("name:" + c.pet, "Object", "tag"), "Ally");
    if (c.hero == 0) {
      // At level 50 the low end gives 5 * 50 / 99, cut to 2, and the high end 500 * 49 / 99, cut
      // to 247, together 249.
      EXPECT_EQ(MainSceneSession::asInt(s.get("name:" + c.pet, "StatusC", "atk")), 249) << "5 to 500 over 100 levels";
    }
  }
}

TEST(CompanionsScene, ADefeatedRespawnerComesBackAtASpawnPointAndEachDefeatCounts) {
  MainSceneSession s(34, 0);
  s.playToTheControls(34, 0);
  const std::string first = "/Levels/Level34/Enemies/Enemy2";
  ASSERT_TRUE(s.shown(first));
  // Defeats the monster directly, so no fight has to be played; the frame after it lets the defeat
  // be counted.
  s.call(first, "StatusC", "Death");
  s.frames(1);
  EXPECT_EQ(s.nok(), 1);
  EXPECT_TRUE(s.shown("name:RespawnRemains"));
  s.advance(3.2);
  ASSERT_TRUE(s.shown("name:RespawnGrunt")) << "back after the 3 s delay";
  const Json at = position(s, "name:RespawnGrunt");
  bool inSquare = false;
  // The place is drawn at random within 10 units of a point towards positive x and z, and the
  // point is drawn too, so lying in the square of one of the three is enough.
  for (int i = 1; i <= 3; ++i) {
    const Json p = position(s, "name:SpawnPoint" + std::to_string(i));
    const double dx = at[0].get<double>() - p[0].get<double>(), dz = at[2].get<double>() - p[2].get<double>();
    inSquare = inSquare || (dx >= 0 && dx <= 10 && dz >= 0 && dz <= 10);
  }
  EXPECT_TRUE(inSquare) << at.dump();
  // The returned monster is found by its template's name, no longer by the path of the one placed
  // in the level.
  s.call("name:RespawnGrunt", "StatusC", "Death");
  s.frames(1);
  EXPECT_EQ(s.nok(), 2) << "a returned monster counts toward the target again";
}

}  // namespace
}  // namespace bolt::test
