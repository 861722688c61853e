// The character mover: sliding along walls, stepping, slopes, ceilings and the ground.
#include "tests/physics/physics_fixture.h"

namespace bolt::test {
namespace {

using physics::kCollidedAbove;
using physics::kCollidedBelow;
using physics::kCollidedSides;

class Mover : public PhysicsTest {
 public:
  /// A hero capsule 2 high, radius 0.5, standing on the ground at `x, z` (its feet at y 0).
  CharacterMover* hero(Vec3 at = {0, 0, 0}) {
    Object* o = make("Hero", at + Vec3(0, 0.5f, 0));
    auto* m = add<CharacterMover>(o, [](CharacterMover& c) { c.center = {0, 1, 0}; });
    m->move({0, -1, 0});  // settle onto the ground
    return m;
  }
  /// Walks `total` in `n` equal moves, each with a little fall as gravity would add.
  int walk(CharacterMover* m, Vec3 total, int n = 40) {
    int flags = 0;
    for (int i = 0; i < n; ++i) flags |= m->move(total / float(n) + Vec3(0, -0.05f, 0));
    return flags;
  }
  float feet(CharacterMover* m) { return m->object().position().y; }
};

TEST_F(Mover, StandsOnTheGroundAndWalksOverIt) {
  ground();
  CharacterMover* m = hero();
  EXPECT_TRUE(m->isGrounded);
  EXPECT_EQ(m->collisionFlags, kCollidedBelow);
  EXPECT_NEAR(feet(m), m->skinWidth, 0.01f);
  EXPECT_EQ(walk(m, {3, 0, 0}), kCollidedBelow);
  EXPECT_NEAR(m->object().position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(feet(m), m->skinWidth, 0.01f);
  // Off the edge of the world it falls and is no longer grounded.
  m->object().setPosition({0, 5, 0});
  EXPECT_EQ(m->move({0, -0.1f, 0}), 0);
  EXPECT_FALSE(m->isGrounded);
  EXPECT_NEAR(feet(m), 4.9f, 1e-4f);
  // A move below the minimum does nothing at all.
  const Vec3 before = m->object().position();
  m->move({1e-6f, 0, 0});
  EXPECT_EQ(m->object().position(), before);
}

TEST_F(Mover, WallsStopItAndItSlidesAlongThem) {
  ground();
  wall("Wall", {3, 2, 0}, {1, 4, 20});  // its face at x = 2.5
  struct Case {
    const char* name;
    Vec3 move;
    Vec3 expected;  // where the hero ends, feet height ignored
  };
  const Case cases[] = {
      {"straight at it: stops a skin short", {5, 0, 0}, {2.0f, 0, 0}},
      {"at an angle: slides along it", {5, 0, 5}, {2.0f, 0, 5}},
      {"away from it: free", {-5, 0, 0}, {-5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterMover* m = hero();
    const int flags = m->move(c.move);
    const Vec3 p = m->object().position();
    EXPECT_NEAR(p.x, c.expected.x, 0.03f);
    EXPECT_NEAR(p.z, c.expected.z, 0.03f);
    EXPECT_EQ((flags & kCollidedSides) != 0, c.expected.x != c.move.x);
    EXPECT_LE(p.x, 2.0f) << "never inside the wall";
    m->object().destroy();
    engine.frame(0);
  }
}

TEST_F(Mover, StepsSlopesAndCeilings) {
  struct Case {
    const char* name;
    std::function<void(Mover&)> build;  // obstacles ahead along +x
    float endX, endFeet;                // where it stands after walking 4 units
    int flagsWanted;                    // bits that must be among the walk's flags
  };
  const float tilt30 = 30.0f, tilt60 = 60.0f;
  const Case cases[] = {
      {"a step lower than the step offset is climbed", [](Mover& t) { t.wall("Step", {4, 0.1f, 0}, {4, 0.2f, 4}); }, 4.0f,
       0.2f, kCollidedBelow},
      {"a step higher than the step offset blocks",
       [](Mover& t) { t.wall("Step", {4, 0.25f, 0}, {4, 0.5f, 4}); }, 1.5f, 0.0f, kCollidedSides},
      {"a gentle slope is walked up",
       [tilt30](Mover& t) { t.wall("Ramp", {2.5f, 0, 0}, {4, 0.2f, 4})->setEulerAngles({0, 0, tilt30}); }, 4.0f, 1.06f,
       kCollidedBelow},
      {"a slope steeper than the limit is a wall",
       [tilt60](Mover& t) { t.wall("Ramp", {2.5f, 0, 0}, {4, 0.2f, 4})->setEulerAngles({0, 0, tilt60}); }, 2.09f, 0.0f,
       kCollidedSides},
      {"a trigger does not block", [](Mover& t) { t.wall("Zone", {3, 1, 0}, {1, 2, 4}, true); }, 4.0f, 0.0f, kCollidedBelow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ground();
    c.build(*this);
    CharacterMover* m = hero();
    const int flags = walk(m, {4, 0, 0}, 80);
    EXPECT_EQ(flags & c.flagsWanted, c.flagsWanted) << flags;
    EXPECT_NEAR(m->object().position().x, c.endX, 0.05f);
    EXPECT_NEAR(feet(m), c.endFeet + m->skinWidth, 0.05f);
    for (Object* root : std::vector<Object*>(engine.activeScene().roots())) root->destroy();
    engine.frame(0);
  }

  // A ceiling over its head stops a jump.
  ground();
  wall("Ceiling", {0, 3, 0}, {4, 1, 4});  // its underside at y = 2.5
  CharacterMover* m = hero();
  EXPECT_EQ(m->move({0, 1, 0}) & kCollidedAbove, kCollidedAbove);
  EXPECT_NEAR(feet(m), 0.5f - m->skinWidth, 0.02f);
}

TEST_F(Mover, OthersSeeItAsAKinematicCollider) {
  ground();
  Object* zone = wall("Zone", {5, 1, 0}, {2, 2, 2}, true);
  ContactProbe* p = probe(zone);
  CharacterMover* m = hero();
  steps(1);
  walk(m, {5, 0, 0}, 10);
  steps(1);
  EXPECT_EQ(p->enters, 1);
  auto hit = world->raycast({5, 1, -10}, {0, 0, 1}, 100, physics::kDefaultQueryMask, physics::QueryTriggers::Ignore);
  ASSERT_TRUE(hit) << "a ray finds the hero where it walked to, before any step";
  EXPECT_EQ(hit->collider, m);
  // A ball dropped on its head lands on it.
  Object* b = ball("Ball", {5, 4, 0}, 0.25f);
  steps(80);
  EXPECT_NEAR(b->position().y, 2.25f, 0.05f);
}

TEST_F(Mover, CollidersBelowAMoverRideWithItAndNeverTouchIt) {
  ground();
  CharacterMover* m = hero();
  Object* attack = make("Attack", {0, 1, 1}, &m->object());  // a trigger in front of the hero
  boxCollider(attack, {1, 1, 1}, true);
  ContactProbe* p = probe(attack);
  wall("Car", {5, 1, 1}, {1, 1, 1});  // a static prop without a body
  steps(2);
  EXPECT_EQ(drain(), Lines{}) << "the hero's own capsule is not reported";
  walk(m, {5, 0, 0}, 10);
  steps(1);
  EXPECT_EQ(drain(), (Lines{"Attack.enter Car"}));
  EXPECT_EQ(p->enters, 1);
  EXPECT_NEAR(attack->position().x, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace bolt::test
