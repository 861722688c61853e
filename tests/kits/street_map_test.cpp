// The mini-map's streets: gathered from lane lines once, painted into the map's picture.
#include "platform/kits/minimap/street_map.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/register_render.h"

namespace bolt::kits::minimap {
namespace {

const MaterialRef kLane{"material:lane_yellow"};

class StreetMapTest : public ::testing::Test {
 protected:
  StreetMapTest() {
    render::registerRenderTypes();
    render::install(engine, std::make_shared<render::NullRenderer>());
    engine.log().echo = false;
    root = engine.create("Streets");
  }
  Object* lane(const std::string& name, Vec3 at, Vec3 scale, float yaw = 0, MaterialRef material = kLane) {
    Object* o = engine.create(name, root);
    o->setPosition(at);
    o->setLocalScale(scale);
    o->setEulerAngles({0, yaw, 0});
    o->add<render::MeshRenderer>()->materials = {material};
    return o;
  }
  /// The painted pixel's alpha at the screen point `p` of a frame over (0, 0, 100, 100).
  int alphaAt(Vec2 p) const { return pixels[(static_cast<size_t>(p.y) * 100 + static_cast<size_t>(p.x)) * 4 + 3]; }

  Engine engine;
  Object* root = nullptr;
  std::vector<uint8_t> pixels;
};

TEST_F(StreetMapTest, EveryShownLaneLineBecomesAStreetReachingOverItsCrossings) {
  lane("EastWest", {0, 0.01f, 10}, {20, 0.02f, 0.25f});
  lane("NorthSouth", {30, 0.01f, 0}, {0.25f, 0.02f, 20});
  lane("Turned", {-30, 0.01f, 0}, {20, 0.02f, 0.25f}, 90);  // long along x, turned to run along z
  lane("Zebra", {0, 0.01f, 0}, {20, 0.02f, 0.25f}, 0, MaterialRef{"material:lane_white"});
  lane("Hidden", {0, 0.01f, -30}, {20, 0.02f, 0.25f})->setActive(false);

  const std::vector<StreetStrip> strips = gatherStreets(*root, kLane, 10);
  ASSERT_EQ(strips.size(), 3u);
  EXPECT_EQ(strips[0].centre, Vec2(0, 10));
  EXPECT_NEAR(std::abs(strips[0].along.x), 1, 1e-5f);
  EXPECT_FLOAT_EQ(strips[0].halfLength, 10 + 10);
  EXPECT_FLOAT_EQ(strips[0].halfWidth, 5);
  EXPECT_NEAR(std::abs(strips[1].along.y), 1, 1e-5f);
  EXPECT_NEAR(std::abs(strips[2].along.y), 1, 1e-5f);
  EXPECT_FLOAT_EQ(strips[2].halfLength, 20);
}

TEST_F(StreetMapTest, PaintsStreetsWhereTheFrameShowsThem) {
  lane("EastWest", {0, 0.01f, 0}, {20, 0.02f, 0.25f});
  const std::vector<StreetStrip> strips = gatherStreets(*root, kLane, 10);
  const Color light{1, 1, 1, 0.5f};
  // 100 pixels over 50 units each way: 1 pixel per unit, the street 10 pixels across.
  MapFrame north{{0, 0, 100, 100}, {0, 0, 0}, 50, 0};
  paintStreets(strips, north, 100, 100, light, pixels);
  ASSERT_EQ(pixels.size(), 100u * 100u * 4u);
  EXPECT_EQ(alphaAt({50, 50}), 128);
  EXPECT_EQ(alphaAt({50 + 15, 50 + 4}), 128) << "inside the lengthened street";
  EXPECT_EQ(alphaAt({50, 50 + 7}), 0) << "beside it";
  EXPECT_EQ(alphaAt({50 + 35, 50}), 0) << "past its end";

  // Turned a quarter (+x up) the street runs up the picture.
  MapFrame turned = north;
  turned.upHeading = std::numbers::pi_v<float> / 2;
  paintStreets(strips, turned, 100, 100, light, pixels);
  EXPECT_EQ(alphaAt({50, 50 - 15}), 128);
  EXPECT_EQ(alphaAt({50 + 15, 50}), 0);
}

}  // namespace
}  // namespace bolt::kits::minimap
