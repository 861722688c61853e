#include "platform/kits/combat/orbit_camera.h"
#include "tests/kits/kit_fixture.h"

namespace bolt::kits::combat::test {
namespace {

/// The game's answer, as the test sets it.
struct TestHeroState : HeroState {
  bool dead = false;
  bool heroDead() const override { return dead; }
};

class OrbitCameraTest : public KitTest {
 protected:
  OrbitCameraTest() { installHeroState(engine, fate); }

  OrbitCamera* camera(const std::function<void(OrbitCamera&)>& init = {}) {
    cam = add<OrbitCamera>(make("Camera", {0, 5, -10}), init);
    return cam;
  }
  Vec3 pivotOf(Object* o) const { return o->position() + Vec3(0, cam->targetHeight, 0); }

  std::shared_ptr<TestHeroState> fate = std::make_shared<TestHeroState>();
  OrbitCamera* cam = nullptr;
};

TEST_F(OrbitCameraTest, RetargetsThePlayerUnlessTheHeroIsDead) {
  camera();
  frames(2);
  EXPECT_EQ(cam->target.get(), nullptr);

  fate->dead = true;
  Object* hero = make("Hero", {3, 0, 0}, "Player");
  frames(2);
  EXPECT_EQ(cam->target.get(), nullptr) << "a dead hero is not followed";

  fate->dead = false;
  frames(1);
  EXPECT_EQ(cam->target.get(), hero);

  // The hero's object goes (a form switch); the camera finds the next one.
  hero->destroy();
  frames(1);
  Object* next = make("Hero2", {-3, 0, 0}, "Player");
  frames(1);
  EXPECT_EQ(cam->target.get(), next);
  EXPECT_NEAR(glm::length(cam->object().position() - pivotOf(next)), cam->distance, 1e-3f);
}

TEST_F(OrbitCameraTest, OrbitsWithTheMouseAxesAtItsDistance) {
  Object* hero = make("Hero", {0, 0, 0}, "Player");
  camera([&](OrbitCamera& c) {
    c.target = hero->ref();
    c.collide = false;
  });
  cam->setAngles(0, 0);
  frames(1);
  // Yaw 0, pitch 0: straight behind the pivot along -Z, looking at it.
  EXPECT_NEAR(cam->object().position().z, -cam->distance, 1e-3f);
  EXPECT_GT(glm::dot(cam->object().forward(), glm::normalize(pivotOf(hero) - cam->object().position())), 0.999f);

  in->setVirtualAxis("Mouse X", 90.0f / cam->xSpeed);  // a quarter turn in one frame
  frames(1);
  in->setVirtualAxis("Mouse X", 0);
  EXPECT_NEAR(cam->yaw(), 90, 1e-3f);
  EXPECT_NEAR(cam->object().position().x, -cam->distance, 1e-3f);

  in->setVirtualAxis("Mouse Y", -1000);  // far past the limit
  frames(1);
  EXPECT_FLOAT_EQ(cam->pitch(), cam->yMaxLimit);

  GlobalConditions::freezeCam = true;
  in->setVirtualAxis("Mouse X", 5);
  frames(3);
  EXPECT_NEAR(cam->yaw(), 90, 1e-3f);
}

TEST_F(OrbitCameraTest, PullsInBeforeAWallButNotForTheHero) {
  Object* hero = make("Hero", {0, 0, 0}, "Player");
  add<physics::CharacterMover>(hero);
  camera([&](OrbitCamera& c) { c.target = hero->ref(); });
  cam->setAngles(0, 0);
  frames(2);
  EXPECT_NEAR(cam->currentDistance(), cam->distance, 1e-3f) << "the hero's own capsule is no wall";

  Object* wall = make("Wall", {0, 1.5f, -3});
  add<physics::BoxCollider>(wall, [](physics::BoxCollider& b) { b.size = {10, 10, 0.5f}; });
  frames(2);
  // The wall's face is 2.75 behind the pivot; the camera keeps its offset in front of it.
  EXPECT_NEAR(cam->currentDistance(), 2.75f - cam->collisionOffset, 0.05f);
  EXPECT_GT(cam->object().position().z, -2.75f);
}

TEST_F(OrbitCameraTest, ASweptSpherePullsItInAndItRisesOverTheHeroRatherThanIntoIt) {
  // A hero of the robot's build: feet at the origin, a capsule 1.8 tall of radius 0.4.
  Object* hero = make("Hero", {0, 0, 0}, "Player");
  auto* body = add<physics::CharacterMover>(hero, [](physics::CharacterMover& m) {
    m.radius = 0.4f;
    m.height = 1.8f;
    m.center = {0, 0.9f, 0};
  });
  camera([&](OrbitCamera& c) { c.target = hero->ref(); });
  cam->setAngles(0, 0);  // straight behind the pivot (1.5 up), along -Z
  const float reach = body->radius + cam->collisionOffset;
  auto box = [&](const char* name, Vec3 at, Vec3 size) {
    Object* o = make(name, at);
    add<physics::BoxCollider>(o, [&](physics::BoxCollider& b) { b.size = size; });
    return o;
  };
  struct Case {
    const char* what;
    std::function<std::vector<Object*>()> build;
    float current;  // the pulled-in distance
    float height;   // the camera's height
  };
  const Case cases[] = {
      {"nothing behind", [] { return std::vector<Object*>{}; }, 6.0f, 1.5f},
      // The wall starts 0.1 to the side of the line a ray would follow; the sphere meets its edge.
      {"a wall a ray would pass by", [&] { return std::vector{box("Edge", {5.1f, 0, -3.25f}, {10, 10, 0.5f})}; },
       3.0f - std::sqrt(0.3f * 0.3f - 0.1f * 0.1f), 1.5f},
      // Pulled in to 0.45 it would be inside the hero's shoulders: it goes up onto the grown capsule.
      {"a wall at the hero's back", [&] { return std::vector{box("Back", {0, 0, -1.0f}, {10, 10, 0.5f})}; }, 0.45f,
       1.4f + std::sqrt(reach * reach - 0.45f * 0.45f)},
      {"and a low ceiling stops the rise", [&] {
         return std::vector{box("Back", {0, 0, -1.0f}, {10, 10, 0.5f}), box("Ceiling", {0, 2.25f, -1}, {10, 0.5f, 10})};
       }, 0.45f, 2.0f - cam->collisionOffset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Object*> walls = c.build();
    frames(2);
    EXPECT_NEAR(cam->currentDistance(), c.current, 0.05f);
    EXPECT_NEAR(cam->object().position().y, c.height, 0.05f);
    EXPECT_FLOAT_EQ(cam->distance, 6.0f) << "the distance the game set stays";
    EXPECT_FLOAT_EQ(cam->targetHeight, 1.5f);
    for (Object* w : walls) w->destroy();
    frames(1);
  }
  // Wherever the wall stands behind it, the camera stays out of the hero's body grown by the clearance.
  for (float back = 0.45f; back < 2.0f; back += 0.1f) {
    SCOPED_TRACE(back);
    Object* w = box("Wall", {0, 0, -back - 0.25f}, {10, 10, 0.5f});
    frames(2);
    const Vec3 at = cam->object().position();
    const float along = std::clamp(at.y, 0.4f, 1.4f);
    EXPECT_GE(glm::length(at - Vec3(0, along, 0)), reach - 0.01f);
    w->destroy();
    frames(1);
  }
}

TEST_F(OrbitCameraTest, ShakeFadesOutAndAStrongerOneWins) {
  Object* hero = make("Hero", {0, 0, 0}, "Player");
  camera([&](OrbitCamera& c) {
    c.target = hero->ref();
    c.collide = false;
  });
  cam->setAngles(0, 0);
  frames(1);
  const Vec3 still = cam->object().position();

  cam->shake(1.0f, 0.5f);
  EXPECT_FLOAT_EQ(cam->shakeStrength(), 1.0f);
  cam->shake(0.5f, 2.0f);  // weaker: ignored
  float moved = 0;
  for (int i = 0; i < 5; ++i) {
    frames(1);
    moved = std::max(moved, glm::length(cam->object().position() - still));
  }
  EXPECT_GT(moved, 0.05f);
  EXPECT_NEAR(cam->shakeStrength(), 1.0f * (0.5f - 5 * kFrame) / 0.5f, 1e-3f);
  play(0.45f);
  EXPECT_FLOAT_EQ(cam->shakeStrength(), 0.0f);
  frames(1);
  EXPECT_NEAR(glm::length(cam->object().position() - still), 0.0f, 1e-4f);

  cam->shake(0.2f, 1.0f);
  cam->shake(0.8f, 0.1f);  // stronger: replaces it
  EXPECT_FLOAT_EQ(cam->shakeStrength(), 0.8f);
}

}  // namespace
}  // namespace bolt::kits::combat::test
