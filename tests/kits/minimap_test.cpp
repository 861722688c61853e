// The mini-map draws, through the UI pass, the markers around its followed object.
#include <gtest/gtest.h>

#include <vector>

#include "platform/kits/minimap/minimap.h"
#include "platform/kits/minimap/register_minimap.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/register_render.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::kits::minimap {
namespace {

class MiniMapTest : public bolt::test::UiFixture {
 protected:
  MiniMapTest() {
    render::registerRenderTypes();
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

  /// Centre of the one rectangle drawn in `color`.
  Vec2 dotOf(Color color) {
    const std::vector<render::DrawCommand> dots = drawnIn(color);
    EXPECT_EQ(dots.size(), 1u);
    if (dots.empty()) return Vec2(-1);
    return {dots[0].rect.x + dots[0].rect.w * 0.5f, dots[0].rect.y + dots[0].rect.h * 0.5f};
  }
  /// The drawn point in `color` farthest from `from`: an arrow's tip.
  Vec2 farthestIn(Color color, Vec2 from) {
    Vec2 best = from;
    for (const render::DrawCommand& c : drawnIn(color))
      for (Vec2 p : {Vec2(c.rect.x, c.rect.y + 0.5f), Vec2(c.rect.x + c.rect.w, c.rect.y + 0.5f)})
        if (glm::length(p - from) > glm::length(best - from)) best = p;
    return best;
  }
  /// A camera object facing along the ground heading `yaw` (degrees), looking a little down.
  Object* camera(const std::string& name, float yaw, const std::string& tag = "") {
    Object* o = engine.create(name);
    o->setTag(tag);
    o->setEulerAngles({20, yaw, 0});
    add<render::Camera>(o);
    return o;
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

TEST_F(MiniMapTest, FollowsWhatItsTargetSaysElseTheTaggedHero) {
  const Color red{1, 0, 0, 1};
  marker("Mark", {10, 0, 25}, red);  // 5 north of the hero
  map->target = {};
  hero->setTag("Player");
  frame();
  EXPECT_EQ(map->target.get(), hero) << "an unset target is the hero, found by its tag";
  EXPECT_EQ(dotOf(red), Vec2(200, 190));

  // Getting into a car is a plain write of the target; the hero hides meanwhile.
  Object* car = engine.create("Car");
  car->setPosition({10, 0, 35});
  map->target = car->ref();
  hero->setActive(false);
  frame();
  EXPECT_EQ(map->followed(), car);
  EXPECT_EQ(dotOf(red), Vec2(200, 220));

  // The car goes (hidden, then removed, as the game does either): back to the hero on foot.
  hero->setActive(true);
  car->setActive(false);
  frame();
  EXPECT_EQ(map->target.get(), hero);
  map->target = car->ref();
  car->setActive(true);
  frame();
  car->destroy();
  frame();
  frame();
  EXPECT_EQ(map->target.get(), hero);
  EXPECT_EQ(dotOf(red), Vec2(200, 190));

  // With nothing tagged a hidden target still centres the map, as before.
  hero->setTag("");
  hero->setActive(false);
  frame();
  EXPECT_EQ(map->followed(), hero);
}

TEST_F(MiniMapTest, TurnsWithItsCameraElseTheMainCamera) {
  const Color red{1, 0, 0, 1};
  marker("East", {15, 0, 20}, red);  // 5 along +x from the hero
  Object* orbit = camera("Orbit", 90);              // looks along +x
  Object* main = camera("Main", 180, "MainCamera");  // looks along -z
  struct Case {
    bool orbitShown, rotateWith, withMain;
    Vec2 expected;
  } cases[] = {
      {true, true, true, {200, 190}},    // the orbit camera's forward is up: east is ahead
      {false, true, true, {190, 200}},   // hidden: the main camera (facing south) turns it
      {false, true, false, {210, 200}},  // neither: north up
      {true, false, false, {210, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orbit " << c.orbitShown << " rotateWith " << c.rotateWith << " main " << c.withMain);
    orbit->setActive(c.orbitShown);
    map->rotateWith = c.rotateWith ? orbit->ref() : ObjectRef{};
    map->rotateWithMainCamera = c.withMain;
    frame();
    const Vec2 at = dotOf(red);
    EXPECT_NEAR(at.x, c.expected.x, 0.01f);
    EXPECT_NEAR(at.y, c.expected.y, 0.01f);
  }
  EXPECT_TRUE(main->activeSelf());
}

TEST_F(MiniMapTest, TheHeadingArrowPointsWhereTheHeroFacesOnTheTurnedMap) {
  map->headingArrow = true;
  map->selfSize = 20;
  Object* orbit = camera("Orbit", 90);
  struct Case {
    bool turned;
    float heroYaw;
    Vec2 direction;  // from the map's middle towards the arrow's tip
  } cases[] = {
      {false, 90, {1, 0}},
      {false, 0, {0, -1}},
      {true, 90, {0, -1}},  // facing where the camera looks: straight up
      {true, 0, {-1, 0}},   // north is left of a camera looking east
      {true, 180, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turned " << c.turned << " hero yaw " << c.heroYaw);
    map->rotateWith = c.turned ? orbit->ref() : ObjectRef{};
    hero->setEulerAngles({0, c.heroYaw, 0});
    frame();
    const Vec2 offset = farthestIn(map->selfColor, Vec2(200, 200)) - Vec2(200, 200);
    ASSERT_GT(glm::length(offset), 10.0f);
    EXPECT_GT(glm::dot(glm::normalize(offset), c.direction), 0.95f);
    EXPECT_TRUE(drawnIn(map->selfColor).size() > 2u) << "an arrow, not a dot and a nose";
  }
}

TEST_F(MiniMapTest, ObjectivesStandOutAndPointFromTheEdgeWhenOffTheMap) {
  const Color gold{1, 0.8f, 0, 1}, red{1, 0, 0, 1}, far{0, 1, 1, 1};
  map->objectiveScale = 1.5f;
  map->objectiveHalo = {1, 1, 1, 0.5f};
  map->edgeArrows = true;
  marker("Bomb", {20, 0, 20}, gold);  // 10 east: on the map
  MiniMapMarker* enemy = marker("Enemy", {0, 0, 20}, red);
  enemy->objective = false;
  enemy->enemy = true;
  marker("Remote", {10, 0, 220}, far);  // 200 north: off the map
  MiniMapMarker* farEnemy = marker("FarEnemy", {10, 0, -220}, red);
  farEnemy->objective = false;
  frame();

  const std::vector<render::DrawCommand> bomb = drawnIn(gold);
  ASSERT_EQ(bomb.size(), 1u);
  EXPECT_EQ(bomb[0].rect, (render::Rect{220 - 10.5f, 200 - 10.5f, 21, 21})) << "objectives are drawn larger";
  EXPECT_EQ(drawnIn(map->objectiveHalo).size(), 1u);
  ASSERT_EQ(drawnIn(red).size(), 1u) << "an enemy off the map has no arrow";
  EXPECT_EQ(drawnIn(red)[0].rect, (render::Rect{180 - 7, 200 - 7, 14, 14}));
  // The enemy's dot is drawn before the objectives, which stay on top.
  const auto& all = drawn();
  const auto at = [&](Color c) {
    return std::find_if(all.begin(), all.end(), [&](const render::DrawCommand& d) { return d.color == c; }) - all.begin();
  };
  EXPECT_LT(at(red), at(gold));

  // The far objective is an arrow on the map's top edge, inside it, pointing up.
  const std::vector<render::DrawCommand> arrow = drawnIn(far);
  ASSERT_GT(arrow.size(), 3u);
  for (const render::DrawCommand& row : arrow) {
    EXPECT_GE(row.rect.y, 100);
    EXPECT_LE(row.rect.y, 100 + 2 + 16);
    EXPECT_GE(row.rect.x, 200 - 9);
    EXPECT_LE(row.rect.x + row.rect.w, 200 + 9);
  }
  EXPECT_LT(arrow.front().rect.w, arrow.back().rect.w) << "narrow at the tip (top), wide at the base";

  // Blinking: the halo is there for the first half of each period only.
  map->objectiveBlinkSeconds = 1000;
  frame();
  EXPECT_EQ(drawnIn(map->objectiveHalo).size(), 1u);
  map->objectiveBlinkSeconds = 2 * static_cast<float>(engine.time().unscaledTime) * 0.999f;
  frame();
  EXPECT_TRUE(drawnIn(map->objectiveHalo).empty());
}

TEST_F(MiniMapTest, StreetsArePaintedOnceForAViewAndAgainOnlyWhenItMoves) {
  Object* streets = engine.create("Streets");
  Object* lane = engine.create("Lane", streets);
  lane->setLocalScale({20, 0.02f, 0.25f});
  lane->setPosition({10, 0, 20});
  add<render::MeshRenderer>(lane, [](render::MeshRenderer& m) { m.materials = {MaterialRef{"material:lane_yellow"}}; });
  frame();
  EXPECT_TRUE(std::none_of(drawn().begin(), drawn().end(), [](const render::DrawCommand& c) { return c.kind == render::DrawCommand::Kind::Image; }))
      << "no streets without a street root";

  map->streets = streets->ref();
  map->streetMaterial = MaterialRef{"material:lane_yellow"};
  const auto picture = [&]() -> render::DrawCommand {
    for (const render::DrawCommand& c : drawn())
      if (c.kind == render::DrawCommand::Kind::Image) return c;
    ADD_FAILURE() << "no street picture drawn";
    return {};
  };
  frame();
  const render::DrawCommand first = picture();
  EXPECT_EQ(first.rect, (render::Rect{100, 100, 200, 200}));
  EXPECT_EQ(first.texture.width, 200);
  frame();
  EXPECT_EQ(picture().texture, first.texture) << "the same view keeps its picture";
  hero->setPosition({14, 0, 20});
  frame();
  EXPECT_NE(picture().texture, first.texture);
  EXPECT_EQ(renderer->recorder().liveTextures(), 1u) << "the old picture is given back";
}

}  // namespace
}  // namespace bolt::kits::minimap
