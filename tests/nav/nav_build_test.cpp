// Navmesh builds from plain geometry: what walks, what blocks, solid boxes, ramps, winding,
// thread-count independence, the debug outline and the errors for bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "platform/nav/nav_mesh_builder.h"

namespace bolt::nav {
namespace {

// Builds navmeshes straight from boxes and triangles, without an engine or a scene, and checks
// them by nearest-point queries, paths, counts and debug lines. Most tests add shapes to ground()
// and pass the input to build(), which reports a failed build and returns null, so they assert the
// mesh before using it. The bad-input test calls buildNavMesh itself because there the error is
// the expected result. kSnap is the usual reach of a query on each axis, and the tests' distances
// depend on it.
constexpr Vec3 kSnap{0.5f, 1.0f, 0.5f};

/// A 40 x 40 ground slab whose top is at y = 0.
NavBuildInput ground() {
  // addBox takes a centre and half extents: 20 gives the width of 40, and a half height of 0.5
  // around y = -0.5 puts the top at 0.
  NavBuildInput in;
  in.addBox({0, -0.5f, 0}, {20, 0.5f, 20});
  return in;
}

std::shared_ptr<NavMesh> build(const NavBuildInput& in, NavBuildSettings s = {}) {
  Result<std::shared_ptr<NavMesh>> r = buildNavMesh(in, s);
  // EXPECT and not ASSERT, because GoogleTest's fatal assertions can only be used in functions
  // returning void. The null return lets the caller stop instead.
  EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
  return r.ok() ? *r : nullptr;
}

bool walkable(const NavMesh& m, Vec3 p, Vec3 reach = kSnap) { return m.nearest(p, reach).has_value(); }

TEST(NavBuildTest, AWallBlocksAndThePathGoesAroundItsEnd) {
  NavBuildInput in = ground();
  // A wall across x = 0 from z = -20 to z = 10, leaving a gap at the +z end.
  in.addBox({0, 1.5f, -5}, {0.5f, 1.5f, 15});
  auto mesh = build(in);
  ASSERT_TRUE(mesh);

  // The mesh ends the agent's radius of 0.5 before the wall's face, 1.0 from its centre line,
  // which is beyond kSnap's sideways reach of 0.5.
  EXPECT_FALSE(walkable(*mesh, {0, 0, 0})) << "nothing walks inside the wall";
  EXPECT_TRUE(walkable(*mesh, {0, 0, 15})) << "the gap stays open";

  const NavPath path = mesh->findPath({-10, 0, 0}, {10, 0, 0}, kSnap);
  // Start, at least one turning point and end; two corners would be a straight line through the
  // wall.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_FALSE(path.partial);
  EXPECT_NEAR(path.corners.back().x, 10, 0.1f);
  // Straight across would be 20; around the wall's end (z = 10 plus the agent's radius) the
  // two legs are each at least sqrt(10^2 + 10.5^2).
  EXPECT_GT(path.length(), 2 * 14.4f);
  const bool passesTheGap = std::any_of(path.corners.begin(), path.corners.end(), [](Vec3 c) { return c.z > 10.4f; });
  EXPECT_TRUE(passesTheGap);
}

TEST(NavBuildTest, AWallAllTheWayAcrossLeavesOnlyAPartialPath) {
  NavBuildInput in = ground();
  // The half length of 20 equals the ground's, so there is no gap at either end.
  in.addBox({0, 1.5f, 0}, {0.5f, 1.5f, 20});
  auto mesh = build(in);
  ASSERT_TRUE(mesh);
  const NavPath path = mesh->findPath({-10, 0, 0}, {10, 0, 0}, kSnap);
  // An unreachable goal still gives a path, flagged partial and leading as near as it can, not an
  // empty one.
  EXPECT_TRUE(path.partial);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_LT(path.corners.back().x, 0) << "the path ends on the near side of the wall";
}

TEST(NavBuildTest, BoxesAreSolidAndTheirTopsAreIslandsOfTheirOwn) {
  // A building turned about the vertical (rasterised as a footprint) and a block tilted a
  // little (rasterised from its faces plus a filled inside): neither is hollow.
  for (const Quat rotation : {glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0)), glm::angleAxis(glm::radians(5.0f), Vec3(0, 0, 1))}) {
    SCOPED_TRACE(rotation.w);
    NavBuildInput in = ground();
    // A half height of 5 around y = 5 stands the box on the ground with its top at 10. Tilted by 5
    // degrees, the top above the centre is at 5 + 5 / cos(5) = 10.02, within the tolerance below.
    in.addBox({0, 5, 0}, {5, 5, 5}, rotation);
    auto mesh = build(in);
    ASSERT_TRUE(mesh);
    // The reach is wide but low: it would find a floor anywhere near the middle, yet not the
    // ground outside, at least 5 away, or the top, 10 above.
    EXPECT_FALSE(walkable(*mesh, {0, 0, 0}, {2, 0.5f, 2})) << "no floor inside";
    std::optional<NavPoint> top = mesh->nearest({0, 10, 0}, kSnap);
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->position.y, 10, 0.3f);
    EXPECT_TRUE(mesh->findPath({-15, 0, -15}, {0, 10, 0}, kSnap).partial) << "nothing leads up to the top";
  }
}

TEST(NavBuildTest, AGentleTiltedRampLeadsUpAndASteepOneDoesNot) {
  for (const auto& [degrees, climbs] : {std::pair{15.0f, true}, std::pair{60.0f, false}}) {
    SCOPED_TRACE(degrees);
    NavBuildInput in = ground();
    // A platform 2 high at x > 10 and a ramp slab rising from the ground to its edge.
    in.addBox({15, 1, 0}, {5, 1, 5});
    const float angle = glm::radians(degrees);
    // The slab's full length times the sine has to be 2. At 15 degrees the half length is about
    // 3.86, at 60 degrees about 1.15.
    const float halfLength = 1.0f / std::sin(angle);  // spans the 2 units of height
    // The centre is set back so that the upper end of the slab's middle line meets the platform's
    // edge at x = 10, y = 2. At 15 degrees the centre is at x = 6.27 and the lower end at about x
    // = 2.5, y = 0.
    in.addBox({10 - halfLength * std::cos(angle), 1, 0}, {halfLength, 0.1f, 3}, glm::angleAxis(angle, Vec3(0, 0, 1)));
    auto mesh = build(in);
    ASSERT_TRUE(mesh);
    const NavPath path = mesh->findPath({-10, 0, 0}, {15, 2, 0}, kSnap);
    ASSERT_FALSE(path.corners.empty());
    // The steep ramp still yields corners, but the path stays partial because it cannot reach the
    // platform.
    EXPECT_EQ(!path.partial, climbs);
    if (climbs) {
      EXPECT_NEAR(path.corners.back().y, 2, 0.3f);
    }
  }
}

TEST(NavBuildTest, AFloorOfTrianglesWalksWhicheverWayItIsWound) {
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    NavBuildInput in;
    const Vec3 a(-10, 0, -10), b(10, 0, -10), c(10, 0, 10), d(-10, 0, 10);
    // Both branches cover the same square, split along a to c; only the order of the corners is
    // reversed.
    if (clockwise) {
      in.addTriangle(a, b, c);
      in.addTriangle(a, c, d);
    } else {
      in.addTriangle(a, c, b);
      in.addTriangle(a, d, c);
    }
    auto mesh = build(in);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(walkable(*mesh, {0, 0, 0}));
    // Start and end both lie on the edge a to c, so the path runs along the seam between the two
    // triangles.
    EXPECT_FALSE(mesh->findPath({-8, 0, -8}, {8, 0, 8}, kSnap).partial);
  }
}

TEST(NavBuildTest, TheMeshIsTheSameWhateverTheThreadCount) {
  NavBuildInput in = ground();
  for (int i = 0; i < 12; ++i)
    in.addBox({-15 + 2.7f * static_cast<float>(i), 1, static_cast<float>((i * 7) % 11) - 5}, {0.8f, 1, 2.5f},
              glm::angleAxis(static_cast<float>(i), Vec3(0, 1, 0)));
  NavBuildSettings one, four;
  one.threads = 1;
  four.threads = 4;
  one.tileSize = four.tileSize = 32;  // several tiles, so that the threads share them
  auto a = build(in, one), b = build(in, four);
  ASSERT_TRUE(a && b);
  // More than four tiles, so there is more than one for each of the four threads on average.
  EXPECT_GT(a->tileCount(), 4);
  EXPECT_EQ(a->tileCount(), b->tileCount());
  EXPECT_EQ(a->polygonCount(), b->polygonCount());
  const NavPath pa = a->findPath({-18, 0, -18}, {18, 0, 18}, kSnap), pb = b->findPath({-18, 0, -18}, {18, 0, 18}, kSnap);
  // Corners are compared without a tolerance: the thread count may not change even the rounding.
  EXPECT_EQ(pa.corners, pb.corners);
}

TEST(NavBuildTest, TheDebugOutlineHasEveryEdgeOnceAndFlagsTheBorder) {
  NavBuildInput in = ground();
  in.addBox({0, 1, 0}, {2, 1, 2});
  NavBuildSettings s;
  s.tileSize = 32;
  auto mesh = build(in, s);
  ASSERT_TRUE(mesh);
  const std::vector<NavLine> lines = mesh->debugLines();
  std::set<std::tuple<float, float, float, float>> edges;
  int boundary = 0;
  for (const NavLine& l : lines) {
    auto key = std::make_tuple(l.from.x, l.from.z, l.to.x, l.to.z);
    // Puts the end with the smaller x, then z, first, so that an edge gets the same key in either
    // direction: (2, 0) to (1, 5) is stored as (1, 5, 2, 0).
    if (std::tie(l.from.x, l.from.z) > std::tie(l.to.x, l.to.z)) key = std::make_tuple(l.to.x, l.to.z, l.from.x, l.from.z);
    EXPECT_TRUE(edges.insert(key).second) << "edge drawn twice at " << l.from.x << "," << l.from.z;
    EXPECT_LE(std::max(std::abs(l.from.x), std::abs(l.from.z)), 20.01f);
    boundary += l.boundary;
  }
  // Four sides of the rim and four of the hole make 8, and tile borders cut some of them into more
  // pieces.
  EXPECT_GT(boundary, 8) << "the outer rim and the hole around the box";
  EXPECT_GT(lines.size(), static_cast<size_t>(boundary)) << "inner edges are drawn too";
}

TEST(NavBuildTest, BadInputAndSettingsAreRefusedWithAReason) {
  NavBuildSettings fine;
  // Changes a copy of the valid settings, so each case has just one thing wrong and no case
  // affects the next.
  auto with = [&](auto change) {
    NavBuildSettings s = fine;
    change(s);
    return s;
  };
  NavBuildInput badIndex = ground();
  badIndex.vertices = {{0, 0, 0}, {1, 0, 0}};
  // Two vertices allow indices 0 and 1, so 2 is the first one out of range.
  badIndex.triangles = {0, 1, 2};
  NavBuildInput notNumber = ground();
  notNumber.addTriangle({0, 0, 0}, {1, 0, std::nanf("")}, {0, 0, 1});
  NavBuildInput negativeBox = ground();
  negativeBox.addBox({0, 0, 0}, {-1, 1, 1});
  NavBuildInput huge;
  huge.addBox({0, 0, 0}, {5000, 0.5f, 5000});

  const struct {
    const char* name;
    NavBuildInput input;
    NavBuildSettings settings;
    const char* message;
  } cases[] = {
      {"empty", NavBuildInput{}, fine, "nothing to build"},
      {"negative radius", ground(), with([](auto& s) { s.agentRadius = -1; }), "agent radius"},
      {"vertical slope", ground(), with([](auto& s) { s.maxSlope = 90; }), "max slope"},
      {"agent shorter than three cells", ground(), with([](auto& s) { s.agentHeight = 0.3f; }), "three cell heights"},
      {"tiny tiles", ground(), with([](auto& s) { s.tileSize = 8; }), "tile size"},
      {"zero cells", ground(), with([](auto& s) { s.cellSize = 0; }), "cell size"},
      {"index out of range", badIndex, fine, "outside the 2 vertices"},
      {"not a number", notNumber, fine, "not a number"},
      {"negative box", negativeBox, fine, "negative or undefined size"},
      {"too many tiles", huge, fine, "raise the tile size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Result<std::shared_ptr<NavMesh>> r = buildNavMesh(c.input, c.settings);
    ASSERT_FALSE(r.ok());
    // Only a fragment is matched: the rest of the wording may change, but these words have to stay
    // in the error.
    EXPECT_NE(r.error().find(c.message), std::string::npos) << r.error();
  }
}

TEST(NavBuildTest, GeometryWithNothingWalkableGivesAnEmptyMeshNotAnError) {
  NavBuildInput in;
  // The top is 0.4 wide, and taking the agent's radius of 0.5 off each side leaves nothing.
  in.addBox({0, 0, 0}, {0.2f, 3, 0.2f});  // a pole: too small to stand on
  auto mesh = build(in);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->polygonCount(), 0);
  EXPECT_FALSE(walkable(*mesh, {0, 3, 0}));
  // Queries on an empty mesh have to work too, and give a path without corners.
  EXPECT_TRUE(mesh->findPath({0, 0, 0}, {1, 0, 0}, kSnap).corners.empty());
}

}  // namespace
}  // namespace bolt::nav
