// The gameplay scene's intro camera and mini-map key through the real executable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/flow/main_scene_session.h"

namespace bolt::test {
namespace {

using Json = nlohmann::json;

// One session plays the levels out of order, each with two heroes, so a path kept from the level
// before would show up as a wrong name.
TEST(MainSceneCameras, EachLevelOpensOnItsOwnPathAroundTheHero) {
  MainSceneSession s(1, 0);
  const int levels[] = {3, 1, 11, 40};
  for (const int level : levels) {
    for (const int hero : {0, 2}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " hero " << hero);
      s.play(level, hero);
      s.frames(30);
      const Json path = s.get("/Cut_Scene_Camera", "IntroPathCamera", "path");
      EXPECT_EQ(path.value("path", std::string()), "/Levels/Level" + std::to_string(level) + "/IntroPath") << path.dump();
      const Json at = s.get("/Cut_Scene_Camera", "Object", "position");
      const Json heroAt = s.get("tag:Player", "Object", "position");
      ASSERT_TRUE(at.is_array() && heroAt.is_array());
      // Only x and z count towards the distance; height is checked on its own, at more than 3
      // above the hero.
      const float dx = at[0].get<float>() - heroAt[0].get<float>(), dz = at[2].get<float>() - heroAt[2].get<float>();
      const float ground = std::sqrt(dx * dx + dz * dz);
      EXPECT_GT(ground, 5) << "beside the hero";
      EXPECT_LT(ground, 20) << "and close to it";
      EXPECT_GT(at[1].get<float>(), heroAt[1].get<float>() + 3) << "above it";
    }
  }
}

// The play starts behind the hero, looking the way the level's start faces: down the street to
// the objective, whichever way the camera looked when the scene began.
TEST(MainSceneCameras, PlayStartsLookingTheWayTheLevelsStartFaces) {
  // Skips the cut scene and lets five seconds pass before comparing the two yaws, so it is the
  // gameplay camera's settled direction that is measured.
  MainSceneSession s(1, 0);
  for (const int level : {1, 2, 23}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    s.play(level, 0);
    s.advance(3.5);
    s.click("SkipCut");
    s.advance(5);
    const Json hero = s.get("tag:Player", "Object", "rotation"), cam = s.get("/RPG_camera", "Object", "rotation");
    ASSERT_TRUE(hero.is_array() && cam.is_array());
    // The remainder folds the difference into -180 to 180, so yaws of 359 and 1 are 2 apart rather
    // than 358.
    const float apart = std::remainder(cam[1].get<float>() - hero[1].get<float>(), 360.0f);
    EXPECT_NEAR(apart, 0, 1) << "camera yaw " << cam[1] << ", hero yaw " << hero[1];
  }
}

// The briefing panel is closed with its Continue button before the key is tried. The map starts
// out shown, so the first tap must hide it and the second bring it back.
TEST(MainSceneCameras, MHidesAndShowsTheMiniMapOnceThePanelIsClosed) {
  MainSceneSession s(2, 1);
  s.advance(3.5);
  s.click("SkipCut");
  s.advance(5);
  s.ask({{"cmd", "click"}, {"path", "/InstructionPanel/Box/Continue"}});
  s.frames(5);
  ASSERT_TRUE(s.shown("/Main_Canves/MinMap"));
  for (const bool shownAfter : {false, true}) {
    s.ask({{"cmd", "key"}, {"key", "m"}, {"action", "tap"}});
    s.frames(2);
    EXPECT_EQ(s.shown("/Main_Canves/MinMap"), shownAfter);
  }
}

}  // namespace
}  // namespace bolt::test
