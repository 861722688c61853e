#pragma once
// A real window with the GL renderer, for the tests that look at pixels (run under Xvfb).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "platform/render/gl_renderer.h"
#include "platform/render/window.h"
#include "tests/render/render_fixture.h"

namespace bolt::test {

/// Skips the test with the reason when no display or no GL 3.3 context can be had.
class WindowFixture : public RenderFixture {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY: run under Xvfb (scripts/test starts one)";
    pinGlDriver();
    render::WindowDesc desc;
    desc.title = "Bolt City test";
    desc.width = kWidth;
    desc.height = kHeight;
    desc.vsync = false;
    auto w = render::Window::open(desc);
    if (!w) GTEST_SKIP() << "no window: " << w.error();
    window = std::move(*w);
    auto r = render::GlRenderer::create(window);
    ASSERT_TRUE(r) << r.error();
    renderer = *r;
    engine.setService<render::Window>(window);
    engine.addSystem(window.get());
    render::install(engine, renderer);
  }

  /// Loads a scene of the game's own content folder.
  void loadGameScene(const std::string& name) {
    auto library = std::make_shared<data::SceneLibrary>(BOLT_CONTENT_DIR);
    ASSERT_TRUE(library->install(engine));
    auto r = engine.scenes().loadNow(name);
    ASSERT_TRUE(r) << r.error();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
  }

  // Mesa's libraries are unloaded when SDL closes the display, and what they keep for the life
  // of the process then shows in sanitizer runs as leaks from an unnamed module. Kept loaded,
  // what they keep stays reachable (see lsan_suppressions.cpp).
  static void pinGlDriver() {
    for (const char* lib : {"libGLX_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE);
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
