// The mini-map draws, through the UI pass, the markers around its followed object.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kits/minimap/minimap.h"
#include "platform/kits/minimap/register_minimap.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::kits::minimap {
namespace {

class MiniMapTest : public bolt::test::UiFixture {
 protected:
  MiniMapTest() {
    registerMiniMapTypes();
    MarkerRoster::install(engine);
    // A 200 x 200 map at (100, 100) over 50 world units each way: 2 pixels per unit, centre (200, 200).
    Object* c = canvas("Hud");
    map = add<MiniMap>(box(c, "Map", {100, 100}, {200, 200}), [](MiniMap& m) { m.range = 50; });
    hero = engine.create("Hero");
    hero->setPosition({10, 0, 20});
    map->target = hero->ref();
  }

  MiniMapMarker* marker(const std::string& name, Vec3 at, Color color, Object* parent = nullptr) {
    Object* o = engine.create(name, parent);
    o->setPosition(at);
    return add<MiniMapMarker>(o, [&](MiniMapMarker& m) { m.color = color; });
  }
  /// Rectangles drawn in `color` in the last pass.
  std::vector<render::DrawCommand> drawnIn(Color color) {
    std::vector<render::DrawCommand> out;
    for (const render::DrawCommand& c : drawn())
      if (c.kind == render::DrawCommand::Kind::Rect && c.color == color) out.push_back(c);
    return out;
  }

  MiniMap* map = nullptr;
  Object* hero = nullptr;
};

TEST_F(MiniMapTest, DrawsMarkersInRangeAndNotOutsideOrCleared) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  marker("Near", {35, 0, 10}, red);   // 25 right, 10 behind the hero
  marker("Far", {90, 0, 20}, blue);   // 80 right: off the map
  MiniMapMarker* done = marker("Done", {12, 0, 20}, green);
  // A marker placed on one object and following another shows where the followed one is.
  Object* car = engine.create("Car");
  car->setPosition({10, 0, 40});
  MiniMapMarker* icon = marker("Icon", {0, 0, 0}, grey);
  icon->followSelfAtStart = false;
  icon->target = car->ref();
  frame();
  done->clearTarget();
  frame();

  const std::vector<render::DrawCommand> near = drawnIn(red);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0].rect, (render::Rect{250 - 7, 220 - 7, 14, 14}));
  EXPECT_EQ(near[0].clip, (render::Rect{100, 100, 200, 200}));
  EXPECT_TRUE(drawnIn(blue).empty());
  EXPECT_TRUE(drawnIn(green).empty());
  EXPECT_FALSE(done->hasTarget());
  const std::vector<render::DrawCommand> carDot = drawnIn(grey);
  ASSERT_EQ(carDot.size(), 1u);
  EXPECT_EQ(carDot[0].rect, (render::Rect{200 - 7, 160 - 7, 14, 14}));
  // The background is drawn first, the followed object's dot last.
  EXPECT_EQ(drawn().front().color, map->background);
  EXPECT_EQ(drawnIn(map->selfColor).size(), 2u);  // dot and nose
}

TEST_F(MiniMapTest, MarkerPlacementFollowsTheMapsOrientation) {
  const Color red{1, 0, 0, 1};
  MiniMapMarker* m = marker("Ahead", {0, 0, 0}, red);
  struct Case {
    bool rotate;
    float yaw;
    Vec3 offset;  // from the hero
    Vec2 centre;  // expected on screen
  } cases[] = {
      {false, 0, {0, 0, 5}, {200, 190}},    // north is up
      {false, 90, {5, 0, 0}, {210, 200}},   // a fixed map ignores the heading
      {true, 90, {5, 0, 0}, {200, 190}},    // ahead of a hero facing +x is up
      {true, 90, {0, 0, 5}, {190, 200}},    // +z is then on the hero's left
      {true, 180, {0, 0, -5}, {200, 190}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotate " << c.rotate << " yaw " << c.yaw);
    map->rotateWithTarget = c.rotate;
    hero->setEulerAngles({0, c.yaw, 0});
    m->object().setPosition(hero->position() + c.offset);
    frame();
    const std::vector<render::DrawCommand> dots = drawnIn(red);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_NEAR(dots[0].rect.x + 7, c.centre.x, 0.01f);
    EXPECT_NEAR(dots[0].rect.y + 7, c.centre.y, 0.01f);
  }
}

TEST_F(MiniMapTest, WithoutTargetOnlyTheBackgroundIsDrawn) {
  marker("Near", {12, 0, 20}, {1, 0, 0, 1});
  hero->destroy();  // a removed target reads as none
  frame();
  frame();
  ASSERT_EQ(drawn().size(), 1u);
  EXPECT_EQ(drawn()[0].rect, (render::Rect{100, 100, 200, 200}));
}

TEST_F(MiniMapTest, MarkerOnOrAboveFindsTheNearestMarker) {
  Object* car = engine.create("Car");
  MiniMapMarker* carIcon = add<MiniMapMarker>(car);
  Object* body = engine.create("Body", car);
  Object* model = engine.create("Model", body);
  MiniMapMarker* modelIcon = add<MiniMapMarker>(model);
  Object* wheel = engine.create("Wheel", model);
  Object* loose = engine.create("Loose");

  EXPECT_EQ(markerOnOrAbove(*car), carIcon);
  EXPECT_EQ(markerOnOrAbove(*body), carIcon);
  EXPECT_EQ(markerOnOrAbove(*model), modelIcon);
  EXPECT_EQ(markerOnOrAbove(*wheel), modelIcon);
  EXPECT_EQ(markerOnOrAbove(*loose), nullptr);
}

}  // namespace
}  // namespace bolt::kits::minimap
