// The plane geometry under the mini-map and the objective pointer: the map's turn, edge
// clamping, and convex shapes cut into pixel rows.
#include "platform/kits/minimap/map_geometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace bolt::kits::minimap {
namespace {

constexpr float kQuarter = std::numbers::pi_v<float> / 2;

// A 200 x 200 map at (100, 100) over 50 world units each way: 2 pixels per unit, middle (200, 200).
MapFrame frameAt(float upHeading) { return {{100, 100, 200, 200}, {10, 0, 20}, 50, upHeading}; }

TEST(MapGeometry, TheMapTurnsSoItsUpHeadingPointsUp) {
  struct Case {
    float up;
    Vec3 offset;  // from the centre
    Vec2 expected;
  } cases[] = {
      {0, {0, 0, 5}, {200, 190}},            // north up
      {0, {5, 0, 0}, {210, 200}},
      {kQuarter, {5, 0, 0}, {200, 190}},     // facing +x: +x is up
      {kQuarter, {0, 0, 5}, {190, 200}},     // and +z on the left
      {2 * kQuarter, {0, 0, -5}, {200, 190}},
      {-kQuarter, {-5, 0, 0}, {200, 190}},
      {kQuarter, {0, 7, 0}, {200, 200}},     // height does not move a point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "up " << c.up << " offset " << c.offset.x << "," << c.offset.z);
    const MapFrame f = frameAt(c.up);
    const Vec2 p = f.toScreen(f.centre + c.offset);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
  }
  // A heading shows as a screen direction relative to the map's up.
  const MapFrame turned = frameAt(kQuarter);
  EXPECT_NEAR(turned.screenDirection(kQuarter).y, -1, 1e-5f);
  EXPECT_NEAR(turned.screenDirection(2 * kQuarter).x, 1, 1e-5f);
  EXPECT_NEAR(turned.screenDirection(0).x, -1, 1e-5f);
  EXPECT_FLOAT_EQ(turned.pixelsPerUnit(), 2.0f);
}

TEST(MapGeometry, GroundHeadingOfAForward) {
  EXPECT_NEAR(*groundHeading({0, -0.5f, 1}), 0, 1e-6f);
  EXPECT_NEAR(*groundHeading({1, 0, 0}), kQuarter, 1e-6f);
  EXPECT_NEAR(*groundHeading({0, 0, -2}), 2 * kQuarter, 1e-6f);
  EXPECT_FALSE(groundHeading({0, -1, 0}).has_value()) << "looking straight down has no heading";
}

TEST(MapGeometry, ClampToEdgeKeepsTheDirectionFromTheMiddle) {
  const render::Rect r{100, 100, 200, 200};
  const Vec2 mid{200, 200};
  struct Case {
    Vec2 to;
    float inset;
    Vec2 expected;
  } cases[] = {
      {{250, 150}, 0, {250, 150}},   // inside stays
      {{500, 200}, 0, {300, 200}},   // straight right
      {{500, 200}, 10, {290, 200}},  // the inset pulls it in
      {{200, -400}, 5, {200, 105}},  // straight up
      {{600, 400}, 0, {300, 250}},   // right edge first, at the same slope
      {{-200, -200}, 0, {100, 100}}, // the corner
      {{295, 200}, 10, {290, 200}},  // inside the rectangle but within the inset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.x << "," << c.to.y << " inset " << c.inset);
    const Vec2 p = clampToEdge(r, mid, c.to, c.inset);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
  }
}

int coveredPixels(const std::vector<Span>& spans) {
  int n = 0;
  for (const Span& s : spans) n += s.x1 - s.x0;
  return n;
}

TEST(MapGeometry, ConvexSpansCoverPixelCentresInsideTheShape) {
  const render::Rect screen{0, 0, 100, 100};
  // A square from (1, 1) to (5, 5): rows 1-4, columns 1-4, either winding.
  const std::vector<Vec2> square{{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  const std::vector<Vec2> backwards{{1, 5}, {5, 5}, {5, 1}, {1, 1}};
  for (const auto* shape : {&square, &backwards}) {
    const std::vector<Span> spans = convexSpans(*shape, screen);
    ASSERT_EQ(spans.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(spans[static_cast<size_t>(i)].y, 1 + i);
      EXPECT_EQ(spans[static_cast<size_t>(i)].x0, 1);
      EXPECT_EQ(spans[static_cast<size_t>(i)].x1, 5);
    }
  }
  // Cut to the clip rectangle.
  const std::vector<Span> cut = convexSpans(square, {3, 0, 100, 3});
  EXPECT_EQ(coveredPixels(cut), 4);  // rows 1-2, columns 3-4
  // A right triangle of legs 40 covers about half of its square.
  const std::vector<Vec2> triangle{{10, 10}, {50, 10}, {10, 50}};
  EXPECT_NEAR(coveredPixels(convexSpans(triangle, screen)), 800, 40);
  EXPECT_TRUE(convexSpans(std::vector<Vec2>{{1, 1}, {9, 9}}, screen).empty());
  EXPECT_TRUE(convexSpans(square, {50, 50, 10, 10}).empty());
}

TEST(MapGeometry, ArrowHeadPointsAlongItsDirection) {
  const std::vector<Vec2> head = arrowHead({50, 50}, {0, -3}, 10);
  ASSERT_EQ(head.size(), 3u);
  EXPECT_EQ(head[0], Vec2(50, 50));
  // The base lies `length` behind the tip and is as wide as the arrow is long.
  EXPECT_NEAR(head[1].y, 60, 1e-4f);
  EXPECT_NEAR(head[2].y, 60, 1e-4f);
  EXPECT_NEAR(std::abs(head[1].x - head[2].x), 10, 1e-4f);
}

}  // namespace
}  // namespace bolt::kits::minimap
