#pragma once
// A real window with the GL renderer, for the tests that look at pixels (run under Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/render/gl_renderer.h"
#include "platform/render/window.h"
#include "tests/render/render_fixture.h"
#include "tests/support/test_window.h"

namespace bolt::test {

/// Skips the test with the reason when no display or no GL 3.3 context can be had.
class WindowFixture : public RenderFixture {
 protected:
  void SetUp() override {
    auto w = openTestWindow(kWidth, kHeight);
    if (!w) GTEST_SKIP() << w.error();
    window = *w;
    auto r = installGlRenderer(engine, window);
    ASSERT_TRUE(r) << r.error();
    renderer = *r;
  }

  /// Loads a scene of the game's own content folder, with the game's materials.
  void loadGameScene(const std::string& name) {
    auto library = std::make_shared<data::SceneLibrary>(BOLT_CONTENT_DIR);
    ASSERT_TRUE(library->install(engine));
    render::MaterialLibrary::install(engine, BOLT_CONTENT_DIR);
    auto r = engine.scenes().loadNow(name);
    ASSERT_TRUE(r) << r.error();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
  }

  static constexpr int kWidth = 640;
  static constexpr int kHeight = 400;
  std::shared_ptr<render::Window> window;
  std::shared_ptr<render::GlRenderer> renderer;
};

/// One pixel of an RGBA image.
struct Pixel {
  int r, g, b;
  bool red() const { return r > 120 && r > 2 * g && r > 2 * b; }
  bool green() const { return g > 80 && g > 1.5 * r && g > 1.5 * b; }
  bool blue() const { return b > 100 && b > 1.5 * r && b > 1.3 * g; }
};

inline Pixel pixelAt(const render::RgbaImage& img, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
  return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

}  // namespace bolt::test
