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

TEST_F(CameraPathTest, FractionsReadAsLengthOrAsSegments) {
  // A straight path whose second segment is ten times the first: half the length is far past
  // the middle point, half the segments is that point.
  CameraPath* open = pathThrough({{0, 0, 0}, {1, 0, 0}, {11, 0, 0}});
  CameraPath* square = pathThrough({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  square->loop = true;
  struct Case {
    CameraPath* path;
    float t;
    bool ignoreNormalise;
    Vec3 at;
    Vec3 heading;
  };
  const Case cases[] = {
      {open, 0.0f, false, {0, 0, 0}, {1, 0, 0}},      {open, 0.5f, false, {5.5f, 0, 0}, {1, 0, 0}},
      {open, 1.0f, false, {11, 0, 0}, {1, 0, 0}},     {open, 0.5f, true, {1, 0, 0}, {1, 0, 0}},
      {open, 1.0f, true, {11, 0, 0}, {1, 0, 0}},      {open, 1.7f, true, {11, 0, 0}, {1, 0, 0}},
      {square, 0.25f, true, {10, 0, 0}, {0.7071f, 0, 0.7071f}},
      {square, 1.25f, true, {10, 0, 0}, {0.7071f, 0, 0.7071f}},  // a loop wraps
      {square, -0.5f, true, {10, 0, 10}, {-0.7071f, 0, 0.7071f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << (c.ignoreNormalise ? " by segments" : " by length")
                                    << (c.path == square ? " on the loop" : ""));
    EXPECT_LT(distance(c.path->positionAt(c.t, c.ignoreNormalise), c.at), 0.02f);
    EXPECT_LT(distance(c.path->directionAt(c.t, c.ignoreNormalise), c.heading), 0.02f);
  }
  // Reading by length is the plain query.
  for (float t : {0.1f, 0.45f, 0.8f}) EXPECT_LT(distance(open->positionAt(t, false), open->positionAt(t)), 1e-5f);
}

TEST_F(CameraPathTest, NearestPointNarrowsInWithItsRefinements) {
  CameraPath* open = pathThrough({{0, 5, 0}, {10, 5, 0}, {12, 6, 20}, {-5, 4, 22}});
  CameraPath* ring = pathThrough({{10, 3, 0}, {0, 3, 10}, {-10, 3, 0}, {0, 3, -10}});
  ring->loop = true;
  struct Case {
    CameraPath* path;
    bool ignoreNormalise;
    int refinements;
    float tolerance;  // in fraction
  };
  const Case cases[] = {{open, false, 0, 0.02f}, {open, false, 5, 0.002f}, {open, true, 3, 0.003f},
                        {ring, false, 0, 0.02f}, {ring, false, 5, 0.002f}, {ring, true, 5, 0.002f}};
  for (const Case& c : cases) {
    for (float f : {0.03f, 0.37f, 0.5f, 0.81f, 0.97f}) {
      SCOPED_TRACE(testing::Message() << (c.path == ring ? "ring" : "open") << (c.ignoreNormalise ? " by segments" : "")
                                      << " refinements " << c.refinements << " at " << f);
      const float found = c.path->nearestFraction(c.path->positionAt(f, c.ignoreNormalise), c.ignoreNormalise, c.refinements);
      EXPECT_NEAR(found, f, c.tolerance);
    }
  }
  // Off the path: the point straight below a ring's point is nearest to it; past an open
  // path's end, the end.
  EXPECT_NEAR(ring->nearestFraction({0, -20, 10}, false, 5), 0.25f, 0.002f);
  EXPECT_NEAR(open->nearestFraction({-30, 5, -10}, false, 5), 0.0f, 1e-4f);
  // Just before the seam of a loop is near 1, never past it.
  const float seam = ring->nearestFraction(ring->positionAt(0.999f), false, 5);
  EXPECT_TRUE(seam > 0.99f || seam < 0.002f) << seam;
  EXPECT_LT(seam, 1.0f);
}

}  // namespace
}  // namespace bolt::kits::camerapath
