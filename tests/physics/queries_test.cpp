// Ray casts, line casts, sphere casts and sphere overlaps: nearest first, layer masks, triggers.
#include <algorithm>

#include "tests/physics/physics_fixture.h"

namespace bolt::test {
namespace {

using physics::QueryTriggers;

// Each test starts with the row that SetUp builds. The boxes are unit cubes, so their faces lie
// half a unit either side of the centre: Near spans x 4.5 to 5.5, Trigger 7.5 to 8.5, Far 11.5 to
// 12.5 and Hidden 19.5 to 20.5. The expected distances below come from these faces.
class Queries : public PhysicsTest {
 public:
  // Along +x from the origin: a box at x = 5 (layer 0), a trigger at x = 8 (layer 3), a box at x = 12 on
  // layer 9, a box at x = 20 on the layer queries skip by default.
  void SetUp() override {
    wall("Near", {5, 0, 0}, {1, 1, 1});
    wall("Trigger", {8, 0, 0}, {1, 1, 1}, true)->setLayer(3);
    wall("Far", {12, 0, 0}, {1, 1, 1})->setLayer(9);
    wall("Hidden", {20, 0, 0}, {1, 1, 1})->setLayer(physics::kIgnoreQueriesLayer);
  }
  // Turns a miss into the word "nothing", so the case tables can state hits and misses in one
  // string column.
  static std::string name(const std::optional<physics::RaycastHit>& hit) {
    return hit ? hit->collider->object().name() : "nothing";
  }
};

TEST_F(Queries, ARayHitsTheNearestColliderItsMaskAllows) {
  struct Case {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    uint32_t mask;
    QueryTriggers triggers;
    std::string expected;
    float distance;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The default mask leaves out Hidden's layer, while the full mask lets it in. From x = 30
  // looking back, that decides between Hidden's face at 20.5 (distance 9.5) and Far's at 12.5
  // (distance 17.5).
  const uint32_t all = physics::kAllLayers, def = physics::kDefaultQueryMask;
  const Case cases[] = {
      {"the nearest of all", {0, 0, 0}, {1, 0, 0}, inf, def, QueryTriggers::Collide, "Near", 4.5f},
      {"a direction need not be unit length", {0, 0, 0}, {3, 0, 0}, inf, def, QueryTriggers::Collide, "Near", 4.5f},
      {"from the other side", {30, 0, 0}, {-1, 0, 0}, inf, def, QueryTriggers::Collide, "Far", 17.5f},
      {"the ignore layer is skipped by default", {30, 0, 0}, {-1, 0, 0}, inf, all, QueryTriggers::Collide, "Hidden", 9.5f},
      {"too short to reach", {0, 0, 0}, {1, 0, 0}, 4.0f, def, QueryTriggers::Collide, "nothing", 0},
      {"layer 0 masked out: the trigger", {0, 0, 0}, {1, 0, 0}, inf, def & ~1u, QueryTriggers::Collide, "Trigger", 7.5f},
      {"triggers ignored too", {0, 0, 0}, {1, 0, 0}, inf, def & ~1u, QueryTriggers::Ignore, "Far", 11.5f},
      {"only layer 9", {0, 0, 0}, {1, 0, 0}, inf, 1u << 9, QueryTriggers::Collide, "Far", 11.5f},
      {"pointing away", {0, 0, 0}, {-1, 0, 0}, inf, all, QueryTriggers::Collide, "nothing", 0},
      {"no direction at all", {0, 0, 0}, {0, 0, 0}, inf, all, QueryTriggers::Collide, "nothing", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = world->raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(name(hit), c.expected);
    // A miss has no distance, point or normal to compare. The case with a zero direction must also
    // stop here, because a zero vector cannot be normalized.
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // Distances are in world units whatever the direction's length: for {3, 0, 0} the point is
    // expected at x = 4.5, not 13.5.
    EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-3f);
    // All the rays run along x and meet a face square on, so the x component is enough: -1 for a
    // ray going +x, 1 for one going -x.
    EXPECT_NEAR(hit->normal.x, -glm::normalize(c.direction).x, 1e-4f) << "the normal faces the ray";
  }
}

TEST_F(Queries, AllHitsComeNearestFirstAndLinecastsStopAtTheirEnd) {
  // Starting at x = -5, the four front faces are 9.5, 12.5, 16.5 and 24.5 away, all within the
  // limit of 100.
  const auto hits = world->raycastAll({-5, 0, 0}, {1, 0, 0}, 100, physics::kAllLayers);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.collider->object().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "Trigger", "Far", "Hidden"}));
  EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; }));

  // The first line ends 0.5 short of Near's face at 4.5 and the second crosses it. The third runs
  // backwards and meets Trigger's far face at 8.5. The fourth passes through Trigger because
  // triggers are ignored, and reaches Near at 5.5.
  EXPECT_EQ(name(world->linecast({0, 0, 0}, {4, 0, 0})), "nothing");
  EXPECT_EQ(name(world->linecast({0, 0, 0}, {6, 0, 0})), "Near");
  EXPECT_EQ(name(world->linecast({10, 0, 0}, {6, 0, 0})), "Trigger");
  EXPECT_EQ(name(world->linecast({10, 0, 0}, {4, 0, 0}, physics::kDefaultQueryMask, QueryTriggers::Ignore)), "Near");
  // A probe straight down onto the ground, as a low-flying missile does it.
  ground();
  // The segment is 4 long, but the distance is measured to the ground's top face at y = 0, so it
  // is 3. Mask 1u admits layer 0 only.
  const auto down = world->linecast({0, 3, 0}, {0, -1, 0}, 1u);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->collider->object().name(), "Ground");
  EXPECT_NEAR(down->distance, 3.0f, 1e-4f);
  EXPECT_NEAR(down->normal.y, 1.0f, 1e-4f);
}

TEST_F(Queries, ASphereOverlapReturnsEveryColliderItTouchesOnce) {
  Object* big = make("Big", {6.5f, 0, 2.5f});
  add<BoxCollider>(big);
  // Both colliders are within 2.5 of the blast centre at z = 0: the box begins at z = 2.0 and the
  // sphere, centred at 2.7 with radius 0.5, at 2.2. One result per collider therefore lists "Big"
  // twice.
  add<SphereCollider>(big, [](SphereCollider& s) { s.center = {0, 0, 0.2f}; });  // two colliders on one object
  struct Case {
    const char* name;
    Vec3 center;
    float radius;
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<std::string> expected;  // object names, in creation order
  };
  const uint32_t def = physics::kDefaultQueryMask;
  // The radii are chosen close to the limits. At z = -1 the gap to Near's face is 0.5, which
  // 0.5001 just closes. From x = 10 a radius of 2.6 touches both Trigger and Far, so only the mask
  // keeps Far out.
  const Case cases[] = {
      {"nothing nearby", {0, 10, 0}, 1, def, QueryTriggers::Collide, {}},
      {"just inside one", {5, 0, 0}, 0.1f, def, QueryTriggers::Collide, {"Near"}},
      {"touching the face", {5, 0, -1.0f}, 0.5001f, def, QueryTriggers::Collide, {"Near"}},
      {"a blast over three", {6.5f, 0, 0}, 2.5f, def, QueryTriggers::Collide, {"Near", "Trigger", "Big", "Big"}},
      {"the same without triggers", {6.5f, 0, 0}, 2.5f, def, QueryTriggers::Ignore, {"Near", "Big", "Big"}},
      {"layer 3 only", {10, 0, 0}, 2.6f, 1u << 3, QueryTriggers::Collide, {"Trigger"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> names;
    for (Collider* col : world->overlapSphere(c.center, c.radius, c.mask, c.triggers)) names.push_back(col->object().name());
    // Comparing vectors checks the order too: results come in creation order, not by distance from
    // the centre.
    EXPECT_EQ(names, c.expected);
  }
}

TEST_F(Queries, ASphereCastHitsWhatARayPassesByAndSkipsTriggersAndItsOwner) {
  // The caster's own body around the origin: a box and, on a child, a sphere.
  Object* owner = make("Owner", {0, 0, 0.8f});
  add<BoxCollider>(owner);
  // This part spans x 0.5 to 1.5 at z = 0.8, right in the path of the first two casts. They get
  // past it only because ignoring the owner covers the colliders of its children as well.
  add<SphereCollider>(make("OwnerPart", {1, 0, 0.8f}, owner));
  struct Case {
    const char* name;
    Vec3 origin;
    float radius, maxDistance;
    uint32_t mask;
    QueryTriggers triggers;
    const Object* ignore;
    std::string expected;
    float distance;
  };
  const uint32_t def = physics::kDefaultQueryMask;
  // From z = 0.8 along +x a ray passes 0.3 beside the near box's edge (x 4.5, z 0.5); a sphere of
  // radius 0.5 touches that edge when its centre is 0.4 short of it.
  const Case cases[] = {
      {"past the edge a ray misses", {0, 0, 0.8f}, 0.5f, 30, def & ~(1u << 9), QueryTriggers::Ignore, owner, "Near", 4.1f},
      {"a thin sphere slips by", {0, 0, 0.8f}, 0.2f, 30, def & ~(1u << 9), QueryTriggers::Ignore, owner, "nothing", 0},
      {"its own colliders are no obstacle", {0, 0, 0}, 0.5f, 30, def, QueryTriggers::Collide, owner, "Near", 4.0f},
      {"otherwise it starts inside them", {0, 0, 0}, 0.5f, 30, def, QueryTriggers::Collide, nullptr, "Owner", 0},
      {"a trigger stops it when asked", {6.2f, 0, 0}, 0.5f, 30, def, QueryTriggers::Collide, nullptr, "Trigger", 0.8f},
      {"and not otherwise", {6.2f, 0, 0}, 0.5f, 30, def, QueryTriggers::Ignore, nullptr, "Far", 4.8f},
      {"too short to reach", {6.2f, 0, 0}, 0.5f, 0.7f, def, QueryTriggers::Collide, nullptr, "nothing", 0},
      {"no radius", {6.2f, 0, 0}, 0, 30, def, QueryTriggers::Collide, nullptr, "nothing", 0},
  };
  // The distance is how far the centre travels, so the radius is taken off the gap. From x = 6.2
  // with radius 0.5, Trigger's face at 7.5 is 0.8 away and Far's at 11.5 is 4.8; a limit of 0.7
  // ends before either. A cast that starts in contact, as at the origin with Owner's box 0.3 away,
  // reports distance 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = world->sphereCast(c.origin, c.radius, {1, 0, 0}, c.maxDistance, c.mask, c.triggers, c.ignore);
    EXPECT_EQ(name(hit), c.expected);
    // Bullet rounds a box's edges by its collision margin (0.04).
    if (hit) {
      EXPECT_NEAR(hit->distance, c.distance, 0.04f);
    }
  }
  EXPECT_EQ(name(world->sphereCast({6.2f, 0, 0}, 0.5f, {0, 0, 0}, 30)), "nothing") << "no direction";
}

TEST_F(Queries, QueriesSeeCollidersMadeThisFrameAndTeleportsOnceSynced) {
  // Its near face at x = 1.5 lies in front of Near's, so the ray's answer tells whether the world
  // knows about it yet.
  Object* fresh = wall("Fresh", {2, 0, 0}, {1, 1, 1});
  EXPECT_EQ(name(world->raycast({0, 0, 0}, {1, 0, 0})), "Fresh") << "no step has run since it was made";
  fresh->setPosition({2, 5, 0});
  EXPECT_EQ(name(world->raycast({0, 0, 0}, {1, 0, 0})), "Fresh") << "a teleport waits for the next step";
  // Brings the world up to date with the objects' poses without running a step, so the ray at y =
  // 0 now passes on to Near.
  world->syncTransforms();
  EXPECT_EQ(name(world->raycast({0, 0, 0}, {1, 0, 0})), "Near");
  fresh->setActive(false);
  // The ray is cast at y = 5, where the sync has put Fresh, so a miss here comes from the
  // deactivation and not from the move.
  EXPECT_EQ(name(world->raycast({0, 5, 0}, {1, 0, 0})), "nothing") << "an inactive collider is gone at once";
}

}  // namespace
}  // namespace bolt::test
