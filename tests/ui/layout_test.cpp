// Rect layout: anchors, pivots and sizes inside a parent, the canvas fitted to the screen, and
// object scales that shrink a rectangle and everything under it about its pivot.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

void expectRect(const render::Rect& got, const render::Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.w, want.w, 1e-3f);
  EXPECT_NEAR(got.h, want.h, 1e-3f);
}

TEST(Layout, AnchorsPivotsAndSizesPlaceARectangleInItsParent) {
  const render::Rect parent{100, 50, 1000, 500};  // off the origin, so offsets must be added
  struct Case {
    const char* what;
    ui::RectLayout layout;
    render::Rect expected;
  };
  const Case cases[] = {
      {"centred point", {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), {100, 50}}, {550, 275, 100, 50}},
      {"top-left corner", {Vec2(0), Vec2(0), Vec2(0), {10, 20}, {100, 50}}, {110, 70, 100, 50}},
      {"bottom-right corner, moved in", {Vec2(1), Vec2(1), Vec2(1), {-10, -20}, {100, 50}}, {990, 480, 100, 50}},
      {"pivot on the right edge", {Vec2(0.5f), Vec2(0.5f), {1, 0.5f}, Vec2(0), {200, 100}}, {400, 250, 200, 100}},
      {"stretched over the parent", {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), Vec2(0)}, {100, 50, 1000, 500}},
      {"stretched with margins", {Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), {-20, -40}}, {110, 70, 980, 460}},
      {"stretched, pivot top-left, moved", {Vec2(0), Vec2(1), Vec2(0), {10, 20}, {-20, -40}}, {110, 70, 980, 460}},
      {"a bar across the top", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-100, 80}}, {150, 60, 900, 80}},
      {"the middle half", {{0.25f, 0.25f}, {0.75f, 0.75f}, Vec2(0.5f), {5, 0}, Vec2(0)}, {355, 175, 500, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRect(ui::layoutRect(parent, c.layout), c.expected);
  }
}

TEST(Layout, TheCanvasFitsItsReferenceResolutionToTheScreen) {
  struct Case {
    Vec2 screen, reference;
    float match, expected;
  };
  const Case cases[] = {
      {{1920, 1080}, {1920, 1080}, 0.5f, 1},
      {{1280, 720}, {1920, 1080}, 0.5f, 2.0f / 3},
      {{3840, 2160}, {1920, 1080}, 0.5f, 2},
      {{1920, 540}, {1920, 1080}, 0.5f, 0.70711f},  // halfway between the two ratios in log space
      {{1920, 540}, {1920, 1080}, 0, 1},            // width only
      {{1920, 540}, {1920, 1080}, 1, 0.5f},         // height only
      {{800, 600}, {0, 0}, 0.5f, 1},                // no reference: pixels are units
  };
  for (const Case& c : cases) {
    ui::Canvas canvas;
    canvas.referenceResolution = c.reference;
    canvas.match = c.match;
    EXPECT_NEAR(canvas.scaleFactor(c.screen), c.expected, 1e-4f) << c.screen.x << " x " << c.screen.y << " match " << c.match;
  }
}

class LayoutTree : public UiFixture {};

TEST_F(LayoutTree, ChildrenLayOutInTheirParentAndAScaledParentShrinksThemAboutItsPivot) {
  Object* root = canvas();
  Object* panel = engine.create("Panel", root);
  auto* panelRect = add<ui::RectTransform>(panel, [](auto& r) {
    r.stretch();
    r.sizeDelta = {-200, -100};
  });
  Object* badge = engine.create("Badge", panel);
  auto* badgeRect = add<ui::RectTransform>(badge, [](auto& r) {
    r.anchorMin = r.anchorMax = r.pivot = Vec2(1);
    r.anchoredPosition = {-20, -20};
    r.sizeDelta = {200, 100};
  });
  Object* group = engine.create("Group", badge);  // no RectTransform: fills its parent
  Object* label = box(group, "Label", {10, 10}, {50, 20});

  ui.layout({1280, 720});  // two thirds of the reference: every unit is 2/3 of a pixel
  expectRect(panelRect->screenRect(), {100 * 2 / 3.0f, 50 * 2 / 3.0f, 1720 * 2 / 3.0f, 980 * 2 / 3.0f});
  expectRect(badgeRect->screenRect(), {1600 * 2 / 3.0f, 910 * 2 / 3.0f, 200 * 2 / 3.0f, 100 * 2 / 3.0f});
  expectRect(label->get<ui::RectTransform>()->screenRect(), {1610 * 2 / 3.0f, 920 * 2 / 3.0f, 50 * 2 / 3.0f, 20 * 2 / 3.0f});
  ASSERT_EQ(ui.elements().size(), 5u);
  EXPECT_EQ(ui.elements()[3].object, group);
  EXPECT_EQ(ui.elements()[3].parent, 2) << "the group's element points at the badge's";

  // Half size about the panel's centre (the middle of the screen): the badge keeps its place
  // within the panel and shrinks with it.
  panel->setLocalScale(Vec3(0.5f, 0.5f, 1));
  ui.layout({1280, 720});
  expectRect(panelRect->screenRect(), {320 + 100 / 3.0f, 180 + 50 / 3.0f, 1720 / 3.0f, 980 / 3.0f});
  expectRect(badgeRect->screenRect(), {320 + 1600 / 3.0f, 180 + 910 / 3.0f, 200 / 3.0f, 100 / 3.0f});
  EXPECT_NEAR(ui.elements()[2].scale.x, 1 / 3.0f, 1e-6f);

  // Inactive objects are not laid out, nor is anything under them.
  badge->setActive(false);
  ui.layout({1280, 720});
  EXPECT_EQ(ui.elements().size(), 2u);
}

TEST_F(LayoutTree, CanvasesDrawBySortingOrderThenHierarchyOrder) {
  Object* top = canvas("Top", 5);
  Object* first = canvas("First", 0);
  Object* second = canvas("Second", 0);
  Object* nested = canvas("Nested", -10);  // a canvas inside another is part of that one
  nested->setParent(second);
  ui.layout({1920, 1080});
  std::vector<Object*> order;
  for (const auto& e : ui.elements()) order.push_back(e.object);
  EXPECT_EQ(order, (std::vector<Object*>{first, second, nested, top}));
  top->get<ui::Canvas>()->setEnabled(false);
  ui.layout({1920, 1080});
  EXPECT_EQ(ui.elements().size(), 3u);
}

}  // namespace
}  // namespace bolt::test
