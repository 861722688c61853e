// An image's fill amount, drawn by the GL renderer in a real window (under Xvfb): the lit
// pixels grow in proportion and from the chosen side. Skipped without a display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/gl_renderer.h"
#include "platform/render/window.h"
#include "platform/ui/image.h"
#include "tests/support/test_window.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

class ImageFillGl : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640, kHeight = 400;
  static constexpr render::Rect kArea{100, 100, 200, 200};

  void SetUp() override {
    registerUiForTests();
    engine.log().echo = false;
    auto w = openTestWindow(kWidth, kHeight);
    if (!w) GTEST_SKIP() << w.error();
    window = *w;
    auto r = installGlRenderer(engine, window);
    ASSERT_TRUE(r) << r.error();
    renderer = *r;
    ui::install(engine);

    Object* root = engine.create("Canvas");
    root->add<ui::Canvas>()->referenceResolution = Vec2(kWidth, kHeight);  // a unit is a pixel
    Object* back = engine.create("Back", root);
    back->add<ui::RectTransform>()->stretch();
    back->add<ui::Image>()->color = Color(0, 0, 0, 1);
    Object* bar = engine.create("Bar", root);
    auto* rt = bar->add<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0);
    rt->anchoredPosition = {kArea.x, kArea.y};
    rt->sizeDelta = {kArea.w, kArea.h};
    image = bar->add<ui::Image>();
  }

  bool lit(const render::RgbaImage& img, int x, int y) const {
    return img.pixels[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4] > 128;
  }
  /// Draws a frame and counts the lit pixels of the image's area.
  int litPixels(render::RgbaImage& img) {
    engine.frame(1.0f / 60);
    img = renderer->readPixels();
    EXPECT_EQ(img.width, kWidth);
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += lit(img, x, y) ? 1 : 0;
    return n;
  }

  Engine engine;
  std::shared_ptr<render::Window> window;
  std::shared_ptr<render::GlRenderer> renderer;
  ui::Image* image = nullptr;
};

TEST_F(ImageFillGl, TheLitPixelCountFollowsTheFillAmount) {
  struct Case {
    const char* method;
    int origin;
    float amount;
    Vec2 litAt, darkAt;  // a point that must be lit and one that must stay dark
  };
  const Case cases[] = {
      {"none", 0, 0.3f, {150, 150}, {50, 50}},       // no fill method: the amount does nothing
      {"horizontal", 0, 0.25f, {110, 200}, {200, 200}},
      {"horizontal", 0, 0.75f, {240, 200}, {290, 200}},
      {"horizontal", 1, 0.5f, {290, 200}, {110, 200}},  // from the right
      {"vertical", 0, 0.5f, {200, 290}, {200, 110}},    // from the bottom
      {"radial", 2, 0.25f, {250, 150}, {150, 150}},     // a quarter turn clockwise from the top
      {"radial", 0, 0.5f, {150, 200}, {250, 200}},      // half a turn clockwise from the bottom
      {"radial", 0, 0.9f, {150, 150}, {220, 290}},  // the last tenth, just before the bottom again
      {"horizontal", 0, 0.0f, {0, 0}, {200, 200}},
  };
  render::RgbaImage img;
  const float area = kArea.w * kArea.h;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << " from " << c.origin << " at " << c.amount);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    const float expected = std::string(c.method) == "none" ? area : area * c.amount;
    EXPECT_NEAR(static_cast<float>(litPixels(img)), expected, area * 0.01f);
    if (c.amount > 0) {
      EXPECT_TRUE(lit(img, static_cast<int>(c.litAt.x), static_cast<int>(c.litAt.y)));
    }
    EXPECT_FALSE(lit(img, static_cast<int>(c.darkAt.x), static_cast<int>(c.darkAt.y)));
  }
}

}  // namespace
}  // namespace bolt::test
