// The debug view's frame time: the smoothing of the frame timer, and the overlay that shows it
// with the renderer's draw calls of the last frame while F3 has the view on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "app/debug_view.h"
#include "app/frame_timer.h"
#include "platform/input/input.h"
#include "platform/render/null_renderer.h"

namespace bolt::test {
namespace {

using app::FrameTimer;

TEST(FrameTimer, SmoothsFrameLengths) {
  FrameTimer timer;
  EXPECT_EQ(timer.fps(), 0) << "no figure before the first frame";
  timer.add(0.020);
  EXPECT_DOUBLE_EQ(timer.milliseconds(), 20.0) << "the first frame sets it outright";
  EXPECT_DOUBLE_EQ(timer.fps(), 50.0);
  timer.add(0.120);
  EXPECT_NEAR(timer.milliseconds(), 25.0, 1e-9) << "one stall moves it a twentieth of the way";
  for (int i = 0; i < 120; ++i) timer.add(0.010);
  EXPECT_NEAR(timer.milliseconds(), 10.0, 0.05) << "a lasting change is followed within two seconds";
  EXPECT_EQ(app::frameTimeText(timer, 42), "10.0 ms  100 fps  42 draw calls");
}

// A renderer that reports a fixed number of draw calls for each frame it draws.
class CountingRenderer : public render::NullRenderer {
 public:
  void draw(Engine& engine) override {
    NullRenderer::draw(engine);
    stats_.drawCalls = ++frames_ * 10;
  }

 private:
  int frames_ = 0;
};

class DebugViewOverlay : public ::testing::Test {
 protected:
  DebugViewOverlay() {
    engine.log().echo = false;
    in = &input::install(engine, std::make_shared<input::Input>());
    render::install(engine, renderer);
  }

  // The frame-time line the overlay drew in the last frame; empty when it drew none.
  std::string shown() const {
    for (const render::DrawCommand& c : renderer->recorder().commands())
      if (c.kind == render::DrawCommand::Kind::Text && c.text.find(" fps ") != std::string::npos) return c.text;
    return "";
  }

  void pressF3() {
    in->pressKey(SDLK_F3);
    engine.frame(kDt);
    in->releaseKey(SDLK_F3);
  }

  static constexpr float kDt = 0.025f;
  Engine engine;
  input::Input* in = nullptr;
  std::shared_ptr<CountingRenderer> renderer = std::make_shared<CountingRenderer>();
};

TEST_F(DebugViewOverlay, ShowsTheTimersFiguresAndTheLastFramesDrawCallsWhileOn) {
  app::installDebugView(engine, false);
  for (int i = 0; i < 3; ++i) engine.frame(kDt);
  EXPECT_EQ(shown(), "") << "off until F3";
  pressF3();  // frame 4: the key is read at its end
  engine.frame(kDt);
  EXPECT_EQ(shown(), "25.0 ms  40 fps  40 draw calls") << "frame 5 shows frame 4's draw calls";
  pressF3();
  engine.frame(kDt);
  EXPECT_EQ(shown(), "");
}

TEST_F(DebugViewOverlay, TheCommandLineCanStartItOn) {
  app::installDebugView(engine, true);
  engine.frame(0.05f);
  engine.frame(0.05f);
  EXPECT_EQ(shown(), "50.0 ms  20 fps  10 draw calls");
}

}  // namespace
}  // namespace bolt::test
