// The HUD's pointer to the current objective: which marker it picks, and how it shows it.
#include "platform/kits/minimap/objective_pointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/kits/minimap/minimap.h"
#include "platform/kits/minimap/register_minimap.h"
#include "platform/render/camera.h"
#include "platform/render/register_render.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::kits::minimap {
namespace {

// A HUD with one ObjectivePointer, a hero and a camera. The tests move markers about, run a frame,
// and read the result back from the drawn commands by colour and kind.
class ObjectivePointerTest : public bolt::test::UiFixture {
 protected:
  ObjectivePointerTest() {
    render::registerRenderTypes();
    registerMiniMapTypes();
    MarkerRoster::install(engine);
    Object* hud = canvas("Hud");
    pointer = add<ObjectivePointer>(box(hud, "Pointer", {0, 0}, {10, 10}));
    hero = engine.create("Hero");
    // The pointer is handed neither the hero nor the camera here; the two tags are all this set-up
    // offers for finding them.
    hero->setTag("Player");
    // The camera stands at the origin looking along +z, level.
    cameraObject = engine.create("Camera");
    cameraObject->setTag("MainCamera");
    add<render::Camera>(cameraObject);
  }

  // Each marker is either an objective or an enemy, never both, so a test can tell which of the
  // two groups a pick came from.
  MiniMapMarker* marker(const std::string& name, Vec3 at, bool objective = true) {
    Object* o = engine.create(name);
    o->setPosition(at);
    return add<MiniMapMarker>(o, [&](MiniMapMarker& m) {
      m.objective = objective;
      m.enemy = !objective;
    });
  }
  // The kind matters as well as the colour: the distance label is drawn in the pointer's colour
  // too and would otherwise count as a row of the arrow.
  std::vector<render::DrawCommand> drawnIn(Color color, render::DrawCommand::Kind kind) {
    std::vector<render::DrawCommand> out;
    for (const render::DrawCommand& c : drawn())
      if (c.kind == kind && c.color == color) out.push_back(c);
    return out;
  }
  // Only labels in the objective colour are collected; one drawn in the enemy colour would not
  // appear here.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const render::DrawCommand& c : drawn())
      if (c.kind == render::DrawCommand::Kind::Text && c.color == pointer->color) out.push_back(c.text);
    return out;
  }

  ObjectivePointer* pointer = nullptr;
  Object* hero = nullptr;
  Object* cameraObject = nullptr;
};

TEST_F(ObjectivePointerTest, PicksTheNearestObjectiveThenTheNearestEnemyThenNothing) {
  MiniMapMarker* farBomb = marker("FarBomb", {0, 0, 40});
  MiniMapMarker* nearKey = marker("NearKey", {0, 0, 10});
  MiniMapMarker* hiddenKey = marker("HiddenKey", {0, 0, 2});
  hiddenKey->object().setActive(false);
  MiniMapMarker* enemyNear = marker("EnemyNear", {0, 0, 1}, false);
  MiniMapMarker* enemyFar = marker("EnemyFar", {0, 0, -30}, false);
  const std::vector<MiniMapMarker*> all{farBomb, nearKey, hiddenKey, enemyNear, enemyFar};

  // From the origin the enemy at 1 and the hidden key at 2 are both nearer than the key at 10, yet
  // the key wins. From z = 35 the bomb is 5 away and the key 25, so the pick changes with the
  // hero's place.
  struct Case {
    const char* what;
    Vec3 from;
    bool enemiesToo;
    MiniMapMarker* expected;
  } cases[] = {
      {"the nearest objective, enemies nearer or not", {0, 0, 0}, true, nearKey},
      {"measured from where the hero is", {0, 0, 35}, true, farBomb},
  };
  for (const Case& c : cases) EXPECT_EQ(currentObjective(all, c.from, c.enemiesToo), c.expected) << c.what;

  nearKey->clearTarget();  // collected
  EXPECT_EQ(currentObjective(all, {0, 0, 0}, true), farBomb);
  // Disabling the component rules a marker out just as clearing its target or hiding its object
  // does.
  farBomb->setEnabled(false);
  EXPECT_EQ(currentObjective(all, {0, 0, 0}, true), enemyNear) << "no objective left: the enemies";
  // From z = -20 the far enemy is 10 away and the near one 21, so enemies are ranked by distance
  // too.
  EXPECT_EQ(currentObjective(all, {0, 0, -20}, true), enemyFar);
  EXPECT_EQ(currentObjective(all, {0, 0, 0}, false), nullptr);
  // The list still holds this marker's pointer after the destroy, so the last check asks the
  // pointer component for its goal instead of passing the list again.
  enemyNear->object().destroy();
  enemyFar->object().setActive(false);
  frame();
  EXPECT_EQ(pointer->goal(), nullptr) << "all done";
}

TEST_F(ObjectivePointerTest, MarksAGoalInViewAndPointsFromTheEdgeAtOneOutOfView) {
  hero->setPosition({0, 0, 2});
  // The bomb is 10 from the hero but 12 from the camera, so the "10 m" label below also shows
  // which of them the distance is measured from.
  MiniMapMarker* bomb = marker("Bomb", {0, 0, 12});
  frame();
  // In view, straight ahead: an arrow over the screen's middle column, above the middle row
  // (it hangs over the bomb), pointing down, and the distance from the hero.
  const std::vector<render::DrawCommand> arrow = drawnIn(pointer->color, render::DrawCommand::Kind::Rect);
  ASSERT_GT(arrow.size(), 5u);
  for (const render::DrawCommand& row : arrow) {
    EXPECT_LT(row.rect.x, 960);
    EXPECT_GT(row.rect.x + row.rect.w, 960);
    EXPECT_LT(row.rect.y, 540);
  }
  // Compares first row with last, so it relies on the rows being drawn from top to bottom.
  EXPECT_GT(arrow.front().rect.w, arrow.back().rect.w) << "wide at the top, the tip below";
  EXPECT_EQ(texts(), std::vector<std::string>{"10 m"});

  // The two cases behind the camera matter most: a perspective divide mirrors points with negative
  // depth, which would put the arrow on the wrong side.
  struct Case {
    const char* where;
    Vec3 at;
    bool right;  // the arrow is on the screen's right edge, else its left
  } cases[] = {
      {"far to the right", {60, 0, 5}, true},
      {"to the left", {-60, 0, 5}, false},
      {"behind, on the right", {8, 0, -20}, true},
      {"behind, on the left", {-8, 0, -20}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    bomb->object().setPosition(c.at);
    frame();
    const std::vector<render::DrawCommand> edge = drawnIn(pointer->color, render::DrawCommand::Kind::Rect);
    // Without any rows, lo and hi would keep their starting values and the bounds below would pass
    // with nothing drawn.
    ASSERT_FALSE(edge.empty());
    float lo = 1e9f, hi = -1e9f;
    for (const render::DrawCommand& row : edge) {
      lo = std::min(lo, row.rect.x);
      hi = std::max(hi, row.rect.x + row.rect.w);
    }
    if (c.right) {
      // The whole arrow must lie within 100 pixels of the edge and still respect the margin, with
      // one pixel of slack.
      EXPECT_GT(lo, 1920 - 100);
      EXPECT_LE(hi, 1920 - pointer->edgeMargin + 1);
    } else {
      EXPECT_LT(hi, 100);
      EXPECT_GE(lo, pointer->edgeMargin - 1);
    }
    EXPECT_EQ(texts().size(), 1u);
  }

  // Done: nothing is drawn.
  bomb->clearTarget();
  frame();
  EXPECT_TRUE(drawnIn(pointer->color, render::DrawCommand::Kind::Rect).empty());
  EXPECT_TRUE(texts().empty());
}

TEST_F(ObjectivePointerTest, AnEnemyGoalShowsInTheEnemyColour) {
  // The soldier is the only marker, so the goal falls through to the enemies; the first frame
  // relies on enemiesWhenNoObjective being on by default.
  marker("Soldier", {0, 0, 20}, false);
  frame();
  EXPECT_FALSE(drawnIn(pointer->enemyColor, render::DrawCommand::Kind::Rect).empty());
  EXPECT_TRUE(drawnIn(pointer->color, render::DrawCommand::Kind::Rect).empty());
  pointer->enemiesWhenNoObjective = false;
  frame();
  EXPECT_TRUE(drawnIn(pointer->enemyColor, render::DrawCommand::Kind::Rect).empty());
}

}  // namespace
}  // namespace bolt::kits::minimap
