// The level-intro camera: the level's path, riding it beside the hero across a loop's seam,
// where it looks, and the hand-over to the gameplay camera.
#include <cmath>
#include <numbers>
#include <vector>

#include "base/progress_keys.h"
#include "platform/kits/camerapath/camera_path.h"
#include "presentation/intro_path_camera.h"
#include "tests/presentation/presentation_fixture.h"

namespace bolt::presentation::test {
namespace {

using kits::camerapath::CameraPath;

/// Degrees of the ground direction from the origin to `p`, 0..360.
float bearing(Vec3 p) {
  // atan2 answers from -180 to 180, so negative angles gain a full turn: a point on -z gives -90
  // and comes back as 270.
  const float d = std::atan2(p.z, p.x) * 180.0f / std::numbers::pi_v<float>;
  return d < 0 ? d + 360 : d;
}
float angleBetween(float a, float b) {
  // The remainder drops whole turns, since a caller may pass a negative angle: 340 against -20
  // differ by 360, which counts as 0. Anything over 180 is then folded to the shorter way round,
  // so 350 against 10 gives 20, not 340.
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

class IntroPathCameraTest : public PresentationTest {
 protected:
  /// A ring of `radius` round the origin at height 5, starting (fraction 0) on +x.
  CameraPath* ring(float radius = 10) {
    // Eight points 45 degrees apart run from +x towards +z, the same sense in which bearing()
    // grows. The loop closes from the last point back to the first, so the seam lies at bearing 0.
    Object* o = make("Ring");
    return add<CameraPath>(o, [&](CameraPath& p) {
      p.loop = true;
      for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 4;
        p.points.push_back({radius * std::cos(a), 5, radius * std::sin(a)});
      }
    });
  }
  // The order of both lists matters: the stored hero number indexes the heroes, and the stored
  // level, less one, indexes the paths. The odd starting height of 40 lies off the rings, so a
  // camera that was never placed can be recognised.
  IntroPathCamera* camera(const std::vector<Object*>& heroes, const std::vector<CameraPath*>& paths) {
    Object* o = make("IntroCamera", {0, 40, 0});
    return add<IntroPathCamera>(o, [&](IntroPathCamera& c) {
      for (Object* h : heroes) c.PLayers.push_back(h->ref());
      for (CameraPath* p : paths) c.Paths.emplace_back(p);
    });
  }
};

// Levels count from 1 and heroes from 0, so level 3 with hero 0 means paths[2] and heroes[0].
// Level 5 lies beyond the three paths: the hero is still picked, but the path stays null and the
// camera stays where it was made.
TEST_F(IntroPathCameraTest, TheStoredLevelAndHeroPickThePathAndWhomItFollows) {
  std::vector<CameraPath*> paths;
  for (int i = 0; i < 3; ++i) {
    paths.push_back(ring(8 + 2.0f * static_cast<float>(i)));
    paths.back()->object().setPosition({100.0f * static_cast<float>(i), 0, 0});
  }
  Object* heroes[] = {make("Hero0", {0, 0, -3}), make("Hero1", {100, 0, -3}), make("Hero2", {200, 0, 4})};
  struct Case {
    int level, hero;
    int pathIndex;  // -1: no path for that level
  };
  const Case cases[] = {{3, 0, 2}, {1, 2, 0}, {2, 1, 1}, {5, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " hero " << c.hero);
    // Both keys are stored before the camera exists, as it takes its hero and path from them by
    // the end of its first frame.
    base::keys::CurrentLevel.set(c.level);
    base::keys::CurrentItemInPlay.set(c.hero);
    IntroPathCamera* cam = camera({heroes[0], heroes[1], heroes[2]}, paths);
    frames(1);
    EXPECT_EQ(cam->player, heroes[c.hero]->ref());
    if (c.pathIndex < 0) {
      EXPECT_EQ(cam->path.get(), nullptr);
      EXPECT_EQ(cam->object().position(), Vec3(0, 40, 0)) << "a level without a path has no intro camera";
      continue;
    }
    ASSERT_EQ(cam->path.get(), paths[static_cast<size_t>(c.pathIndex)]);
    // It sits on that path, at the point nearest the hero, looking at the hero.
    const CameraPath& p = *cam->path.get();
    const Vec3 at = cam->object().position();
    // A point on the path survives the trip to its nearest fraction and back; a point off it would
    // return moved by its distance from the path.
    EXPECT_LT(glm::length(at - p.positionAt(p.nearestFraction(at))), 0.05f);
    const Vec3 hero = heroes[c.hero]->position();
    // Compares distances to the hero rather than positions, so a second point equally near would
    // also do.
    EXPECT_NEAR(glm::length(at - hero), glm::length(p.positionAt(p.nearestFraction(hero)) - hero), 0.01f);
    EXPECT_GT(glm::dot(cam->object().forward(), glm::normalize(heroes[c.hero]->position() - at)), 0.999f);
    cam->object().destroy();
  }
}

TEST_F(IntroPathCameraTest, AHeroWalkingOverTheSeamOfALoopIsFollowedTheShortWay) {
  base::keys::CurrentLevel.set(1);
  base::keys::CurrentItemInPlay.set(0);
  Object* hero = make("Hero");
  // The hero walks a circle of radius 6 on the ground, inside the ring of radius 10, so hero and
  // camera can be compared by bearing alone.
  auto heroAt = [&](float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180;
    hero->setPosition({6 * std::cos(a), 0, 6 * std::sin(a)});
  };
  for (const float walk : {1.0f, -1.0f}) {  // over the seam forwards, and back again
    SCOPED_TRACE(testing::Message() << "walking " << (walk > 0 ? "forwards" : "backwards"));
    heroAt(-20 * walk);
    IntroPathCamera* cam = camera({hero}, {ring()});
    frames(1);
    float worst = 0;
    for (int step = 0; step <= 40; ++step) {
      // One degree a frame from -20 to 20, mirrored on the way back. Step 20 stands exactly on the
      // seam, where the nearest fraction jumps between the two ends of the range.
      heroAt((-20 + static_cast<float>(step)) * walk);
      frames(1);
      // Keeps the largest gap of the whole walk: a camera going the long way round could end in
      // the right place and still fail here.
      worst = std::max(worst, angleBetween(bearing(cam->object().position()), bearing(hero->position())));
      EXPECT_GE(cam->lastPercent, 0.0f);
      EXPECT_LT(cam->lastPercent, 1.0f);
    }
    EXPECT_LT(worst, 10.0f) << "the camera stays beside the hero instead of sweeping round the ring";
    EXPECT_LT(angleBetween(bearing(cam->object().position()), 20 * walk), 5.0f);
    cam->object().destroy();
  }
}

TEST_F(IntroPathCameraTest, OrientationModesLookAtTheHeroAlongThePathOrNowhere) {
  base::keys::CurrentLevel.set(1);
  base::keys::CurrentItemInPlay.set(0);
  Object* hero = make("Hero", {0, 0, -6});
  CameraPath* path = ring();
  struct Case {
    int mode;
    bool ignoreNormalise;
    float pathLag;
  };
  // Mode 1 faces the hero, mode 2 faces along the path, and mode 0 leaves the rotation alone. The
  // last case has the camera trail two units behind its point on the path.
  const Case cases[] = {{1, false, 0}, {2, false, 0}, {2, true, 0}, {0, false, 0}, {1, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " lag " << c.pathLag);
    IntroPathCamera* cam = camera({hero}, {path});
    cam->orientationMode = c.mode;
    cam->ignoreNormalise = c.ignoreNormalise;
    cam->pathLag = c.pathLag;
    // An arbitrary yaw, read back before any frame runs, so that mode 0 can be told from a camera
    // that was reset to face straight ahead.
    cam->object().setEulerAngles({0, 33, 0});
    const Vec3 untouched = cam->object().forward();
    play(1);
    const Object& o = cam->object();
    const Vec3 along = path->directionAt(cam->lastPercent, !c.ignoreNormalise);
    const Vec3 want = path->positionAt(cam->lastPercent, c.ignoreNormalise) - along * c.pathLag;
    EXPECT_LT(glm::length(o.position() - want), 0.05f) << "settled on the path, lagging behind along it";
    const Vec3 facing = c.mode == 1 ? glm::normalize(hero->position() - o.position()) : c.mode == 2 ? along : untouched;
    EXPECT_GT(glm::dot(o.forward(), facing), 0.999f);
    cam->object().destroy();
  }
}

TEST_F(IntroPathCameraTest, AfterThirtySecondsTheGameplayCameraAndControlsTakeOver) {
  base::keys::CurrentLevel.set(1);
  Object* orbit = make("RPG_camera");
  // The gameplay camera and the touch controls begin switched off, while the cut-scene interface
  // and this camera begin on, so each of the four has to change at the hand-over.
  Object* controls = make("TouchCanvas");
  Object* cutUi = make("CutUi");
  orbit->setActive(false);
  controls->setActive(false);
  IntroPathCamera* cam = camera({make("Hero")}, {ring()});
  cam->RPG_Camera = orbit->ref();
  cam->TouchControls = controls->ref();
  cam->Level1_cutScreen = cutUi->ref();
  // The camera is given its own object as the one to switch off, so the hand-over also ends its
  // own work.
  cam->Camera_CutScreen = cam->object().ref();
  // Stops half a second short of the hand-over; the next second carries the clock to 30.5, past
  // it. The margins keep the summed frame times from deciding the result.
  play(29.5f);
  EXPECT_FALSE(orbit->activeSelf());
  EXPECT_TRUE(cam->object().activeSelf());
  play(1);
  EXPECT_TRUE(orbit->activeSelf());
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_FALSE(cutUi->activeSelf());
  EXPECT_FALSE(cam->object().activeSelf());
}

}  // namespace
}  // namespace bolt::presentation::test
