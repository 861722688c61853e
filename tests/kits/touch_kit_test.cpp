// The touch-input kit: fingers on the on-screen stick, buttons and track pad reach the
// components that read the virtual axes and buttons.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "tests/ui/ui_fixture.h"

namespace bolt::test {
namespace {

/// Reads the movement axes and the jump button in its update, as a hero controller would.
struct Steering : Component {
  static void reflect() { Registry::get().type<Steering>("Steering"); }
  float horizontal = 0, vertical = 0, lookX = 0;
  int jumps = 0;
  void update() override {
    auto* in = engine().service<input::Input>();
    horizontal = in->axis("Horizontal");
    vertical = in->axis("Vertical");
    lookX = in->axis("Mouse X");
    if (in->buttonDown("Jump")) ++jumps;
  }
};

class TouchKitTest : public UiFixture {
 protected:
  Object* hud = canvas("Hud");
  Steering* steering = add<Steering>(engine.create("Hero"));
  using P = input::PointerPhase;
};

TEST_F(TouchKitTest, DraggingTheStickSteersTheHeroAndLettingGoCentresIt) {
  // A 200 x 200 stick whose centre is at (200, 880), with its knob.
  Object* stick = box(hud, "Stick", {100, 780}, {200, 200});
  Object* knob = box(stick, "Knob", {0, 0}, {60, 60}, Vec2(0.5f));
  auto* joystick = add<kits::touch::TouchJoystick>(stick, [&](auto& j) {
    j.range = 100;
    j.handle = knob->ref();
  });
  frame();

  struct Step {
    P phase;
    Vec2 at;
    Vec2 expected;  // (Horizontal, Vertical); up on the screen is positive
  };
  const Step steps[] = {
      {P::Down, {200, 880}, {0, 0}},
      {P::Move, {250, 880}, {0.5f, 0}},
      {P::Move, {200, 820}, {0, 0.6f}},
      {P::Move, {400, 880}, {1, 0}},           // past the range: clamped to the rim
      {P::Move, {300, 980}, {0.7071f, -0.7071f}},  // diagonally out: still length 1
      {P::Up, {300, 980}, {0, 0}},
  };
  for (const Step& s : steps) {
    pointer(s.phase, s.at, 3);
    frame();
    SCOPED_TRACE(testing::Message() << "finger at " << s.at.x << ", " << s.at.y);
    EXPECT_NEAR(steering->horizontal, s.expected.x, 1e-3f);
    EXPECT_NEAR(steering->vertical, s.expected.y, 1e-3f);
    EXPECT_NEAR(joystick->value().x, s.expected.x, 1e-3f);
    const Vec2 knobAt = knob->get<ui::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(knobAt.x, s.expected.x * 100, 0.1f);
    EXPECT_NEAR(knobAt.y, -s.expected.y * 100, 0.1f);
  }

  // A finger that goes down off the stick does not steer.
  pointer(P::Down, {1000, 100}, 4);
  pointer(P::Move, {1100, 100}, 4);
  frame();
  EXPECT_EQ(steering->horizontal, 0.0f);
}

TEST_F(TouchKitTest, TheJumpButtonPressesJumpOnceAndHidingItReleasesIt) {
  Object* jump = box(hud, "Jump", {1700, 900}, {150, 150});
  add<ui::Image>(jump);
  add<kits::touch::TouchButton>(jump, [](auto& b) { b.buttonName = "Jump"; });
  frame();
  tap({1750, 950}, 2);
  frame();
  EXPECT_EQ(steering->jumps, 1) << "a tap shorter than a frame still jumps";

  pointer(P::Down, {1750, 950}, 2);
  frame();
  frame();
  EXPECT_TRUE(in.button("Jump"));
  jump->setActive(false);  // the HUD hides it while it is held
  frame();
  EXPECT_FALSE(in.button("Jump"));
  EXPECT_EQ(steering->jumps, 2);
}

TEST_F(TouchKitTest, TheTrackPadTurnsTheViewWithItsSmoothing) {
  Object* padObject = box(hud, "Pad", {0, 0}, {1920, 1080});
  auto* pad = add<kits::touch::TouchPad>(padObject, [](auto& p) { p.smoothing = 0.1f; });
  frame();

  pointer(P::Down, {900, 500});
  frame();
  float x = 900;
  std::vector<float> look;
  for (int i = 0; i < 60; ++i) {  // 12 pixels a frame to the right for a second
    x += 12;
    pointer(P::Move, {x, 500});
    frame();
    look.push_back(pad->smoothed().x);
  }
  // An exponential follow: after one frame 1 - e^(-dt/0.1) of the way, then closer each frame.
  EXPECT_NEAR(look[0], 12 * (1 - std::exp(-kDt / 0.1f)), 1e-3f);
  EXPECT_LT(look[0], look[5]);
  EXPECT_NEAR(look.back(), 12, 0.01f);
  EXPECT_NEAR(in.axis("Mouse X"), 1.2f, 0.01f) << "12 pixels a frame times the sensitivity 0.1";
  pointer(P::Up, {x, 500});
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(in.axis("Mouse X"), 0, 1e-3f);

  pad->smoothing = 0;  // no smoothing: each frame's drag as it is
  pointer(P::Down, {900, 500});
  pointer(P::Move, {905, 480});
  frame();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.5f);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), 2.0f) << "dragging up looks up";
  frame();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0) << "a frame without movement";
  pointer(P::Move, {915, 480});
  frame();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 1.0f);
}

}  // namespace
}  // namespace bolt::test
