// The camera path: a spline through its points, and the intro follower that flies it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/kits/camerapath/camera_path.h"
#include "platform/kits/camerapath/register_camerapath.h"

namespace bolt::kits::camerapath {
namespace {

constexpr float kDt = 1.0f / 60.0f;

float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

class CameraPathTest : public ::testing::Test {
 protected:
  CameraPathTest() {
    registerCameraPathTypes();
    engine.log().echo = false;
    installCameraPaths(engine);
  }
  /// A path whose points are children at `at` (unevenly spaced, turning).
  CameraPath* pathThrough(const std::vector<Vec3>& at, Vec3 origin = Vec3(0)) {
    Object* o = engine.create("Path");
    o->setPosition(origin);
    for (size_t i = 0; i < at.size(); ++i) engine.create("P" + std::to_string(i), o)->setPosition(at[i]);
    return o->add<CameraPath>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }
  void play(float seconds) { frames(static_cast<int>(seconds / kDt + 0.5f)); }

  Engine engine;
};

TEST_F(CameraPathTest, PassesThroughItsPointsInOrderAndEndsAtTheLast) {
  const std::vector<Vec3> pts{{0, 5, 0}, {10, 5, 0}, {12, 6, 20}, {-5, 4, 22}, {-5, 4, 40}};
  CameraPath* path = pathThrough(pts);
  EXPECT_LT(distance(path->positionAt(0), pts.front()), 1e-4f);
  EXPECT_LT(distance(path->positionAt(1), pts.back()), 1e-3f);
  float previous = -1;
  for (const Vec3& p : pts) {
    const float f = path->nearestFraction(p);
    EXPECT_LT(distance(path->positionAt(f), p), 0.05f) << "fraction " << f;
    EXPECT_GT(f, previous);
    previous = f;
  }
  // Fractions are of length: equal steps cover equal distances along the curve.
  const float step = path->length() / 20;
  for (int i = 0; i < 20; ++i) {
    const float chord = distance(path->positionAt(static_cast<float>(i) / 20), path->positionAt(static_cast<float>(i + 1) / 20));
    EXPECT_NEAR(chord, step, step * 0.05f) << "step " << i;
  }
  // Out-of-range fractions stay on an open path's ends.
  EXPECT_LT(distance(path->positionAt(-0.5f), pts.front()), 1e-4f);
  EXPECT_LT(distance(path->positionAt(3), pts.back()), 1e-3f);
}

TEST_F(CameraPathTest, OwnPointsAreInTheObjectsFrame) {
  Object* o = engine.create("Path");
  o->setPosition({10, 0, 0});
  o->setEulerAngles({0, 90, 0});
  CameraPath* path = o->add<CameraPath>();
  path->points = {{0, 0, 0}, {0, 0, 10}};  // along the object's forward, which is +x
  EXPECT_LT(distance(path->positionAt(0.25f), {12.5f, 0, 0}), 1e-3f);
  EXPECT_LT(distance(path->directionAt(0.5f), {1, 0, 0}), 1e-3f);
  EXPECT_NEAR(path->nearestFraction({15, 3, -2}), 0.5f, 0.01f);
  // Degenerate paths: one point is that point, none is the object's own position.
  path->points = {{0, 2, 0}};
  EXPECT_LT(distance(path->positionAt(0.7f), {10, 2, 0}), 1e-4f);
  path->points.clear();
  EXPECT_LT(distance(path->positionAt(0.7f), {10, 0, 0}), 1e-4f);
}

TEST_F(CameraPathTest, ALoopClosesOnItself) {
  CameraPath* path = pathThrough({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  path->loop = true;
  EXPECT_LT(distance(path->positionAt(1), path->positionAt(0)), 1e-3f);
  EXPECT_LT(distance(path->positionAt(1.25f), path->positionAt(0.25f)), 1e-3f);
  // The closing side runs from the last point back to the first.
  EXPECT_GT(path->nearestFraction({0, 0, 5}), 0.75f);
}

TEST_F(CameraPathTest, FollowerWaitsForTheFirstActivePathThenFliesItOverItsDuration) {
  // The intro camera comes on before the level's path is shown.
  Object* cam = engine.create("CutSceneCamera");
  cam->setPosition({0, 50, 0});
  auto* follower = cam->add<CameraPathFollower>();
  follower->duration = 2;
  CameraPath* other = pathThrough({{100, 0, 0}, {100, 0, 10}});
  other->object().setActive(false);  // another level's path, never shown
  CameraPath* path = pathThrough({{0, 5, 0}, {0, 5, 20}});
  path->object().setActive(false);
  frames(30);
  EXPECT_LT(distance(cam->position(), {0, 50, 0}), 1e-4f);
  EXPECT_EQ(follower->path.get(), nullptr);

  path->object().setActive(true);
  frames(1);
  EXPECT_EQ(follower->path.get(), path);
  EXPECT_LT(distance(cam->position(), {0, 5, 0}), 1e-3f) << "the flight starts where the path does";
  play(1.0f);
  EXPECT_NEAR(follower->progress, 0.5f, 0.02f);
  EXPECT_NEAR(cam->position().z, 10, 0.5f);
  EXPECT_LT(distance(cam->forward(), {0, 0, 1}), 1e-3f) << "looking along the path";
  play(1.5f);
  EXPECT_EQ(follower->progress, 1.0f);
  EXPECT_LT(distance(cam->position(), {0, 5, 20}), 1e-3f);

  // With something to look at it turns to it, and a new enable flies the path again.
  Object* hero = engine.create("Hero");
  hero->setPosition({10, 5, 20});
  follower->lookAt = hero->ref();
  cam->setActive(false);
  cam->setActive(true);
  frames(1);
  EXPECT_LT(follower->progress, 0.05f);
  EXPECT_LT(distance(cam->forward(), glm::normalize(hero->position() - cam->position())), 1e-3f);
}

}  // namespace
}  // namespace bolt::kits::camerapath
