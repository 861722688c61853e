// The rooftops of Block_2_2 and Block_2_3 on the real "Main_Scene": every roof is reached on foot
// from the street, up the ramp and over the bridge, and the street runs on under the bridge.
#include <gtest/gtest.h>

#include <cmath>

#include "bench/flow/headless_game.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_world.h"

namespace bolt::test {
namespace {

struct Roof {
  const char* name;
  Vec3 spot;
};

// A walker's path from the street to each roof must end on the roof, not at its foot.
const Roof kRoofs[] = {
    {"the low deck over Block_2_2", {10.4f, 5.8f, 22.0f}},
    {"the upper roof beyond the short ramp", {11.5f, 7.55f, 11.0f}},
    {"the sky bridge over the street", {12.4f, 5.8f, 34.0f}},
    {"the high deck of Block_2_3", {10.0f, 7.65f, 44.5f}},
};
const Vec3 kStreet{30.0f, 0.0f, 22.0f};
const Vec3 kSnap{1.0f, 1.0f, 1.0f};

TEST(Rooftops, EveryRoofIsReachedOnFootFromTheStreet) {
  bench::HeadlessGame game(19, 0);
  ASSERT_TRUE(game.load("Main_Scene"));
  auto* nav = game.engine.service<nav::NavWorld>();
  ASSERT_TRUE(nav && nav->mesh());
  for (const Roof& roof : kRoofs) {
    SCOPED_TRACE(roof.name);
    const nav::NavPath path = nav->mesh()->findPath(kStreet, roof.spot, kSnap);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_FALSE(path.partial);
    EXPECT_NEAR(path.corners.back().y, roof.spot.y, 0.5f);
    // Straight up is about 20 m away at most; the ramp makes the walk longer, never shorter.
    EXPECT_GT(path.length(), 15.0f);
  }
}

TEST(Rooftops, TheStreetUnderTheSkyBridgeStaysOpen) {
  bench::HeadlessGame game(19, 0);
  ASSERT_TRUE(game.load("Main_Scene"));
  auto* nav = game.engine.service<nav::NavWorld>();
  ASSERT_TRUE(nav && nav->mesh());
  // A deck hung too low would close the street: the walk along it would detour round the block.
  const nav::NavPath under = nav->mesh()->findPath({12.0f, 0.0f, 28.5f}, {12.0f, 0.0f, 36.0f}, kSnap);
  ASSERT_FALSE(under.corners.empty());
  EXPECT_FALSE(under.partial);
  EXPECT_LT(under.length(), 9.0f);
  EXPECT_NEAR(under.corners.back().y, 0.0f, 0.5f);
}

}  // namespace
}  // namespace bolt::test
