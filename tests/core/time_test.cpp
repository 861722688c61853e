// The frame clock: scaled and real deltas, the fixed-step accumulator, the frame count.
#include "tests/core/core_fixture.h"

namespace bolt::test {
namespace {

using TimeTest = CoreTest;

/// Counts fixed steps and remembers the delta each pass saw.
class StepCounter : public Component {
 public:
  static void reflect() { Registry::get().type<StepCounter>("StepCounter"); }
  int steps = 0;
  float fixedDelta = -1, updateDelta = -1;
  void fixedUpdate() override {
    ++steps;
    fixedDelta = engine().time().deltaTime();
  }
  void update() override { updateDelta = engine().time().deltaTime(); }
};

TEST_F(TimeTest, FixedStepsFollowTheAccumulatedScaledTime) {
  struct Case {
    const char* name;
    float frameDelta, timeScale;
    std::vector<int> stepsPerFrame;
  };
  const Case cases[] = {
      // 1/60 s frames against 0.02 s steps: five steps in every six frames, the first frame none.
      {"60 fps", 1.0f / 60, 1.0f, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
      {"50 fps", 0.02f, 1.0f, {1, 1, 1, 1, 1, 1}},
      {"20 fps", 0.05f, 1.0f, {2, 3, 2, 3}},
      {"60 fps, half speed", 1.0f / 60, 0.5f, {0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1}},
      {"60 fps, double speed", 1.0f / 60, 2.0f, {1, 2, 2, 1, 2, 2}},
      {"60 fps, frozen", 1.0f / 60, 0.0f, {0, 0, 0, 0, 0, 0}},
      // A stall counts as a third of a second: 16.67 steps' worth, the remainder carried.
      {"a stall", 5.0f, 1.0f, {16, 17, 17}},
  };
  for (const Case& c : cases) {
    Engine e;
    e.log().echo = false;
    e.time().timeScale = c.timeScale;
    StepCounter* counter = e.create("Clock")->add<StepCounter>();
    e.frame(0);  // starts the counter
    std::vector<int> seen;
    for (size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
      const int before = counter->steps;
      e.frame(c.frameDelta);
      seen.push_back(counter->steps - before);
    }
    EXPECT_EQ(seen, c.stepsPerFrame) << c.name;
    EXPECT_NEAR(e.time().fixedTime, counter->steps * 0.02, 1e-6) << c.name;
  }
}

TEST_F(TimeTest, TheTimeScaleScalesGameTimeButNotRealTime) {
  StepCounter* counter = engine.create("Clock")->add<StepCounter>();
  engine.time().timeScale = 0.5f;
  frames(10, 0.04f);
  EXPECT_EQ(engine.time().frameCount, 10u);
  EXPECT_NEAR(engine.time().time, 0.2, 1e-6);
  EXPECT_NEAR(engine.time().unscaledTime, 0.4, 1e-6);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.04f);
  EXPECT_FLOAT_EQ(engine.time().scaledDeltaTime, 0.02f);
  // Inside a fixed update the delta is the fixed step, elsewhere the scaled frame delta.
  EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f);
  EXPECT_FLOAT_EQ(counter->updateDelta, 0.02f);
  EXPECT_FALSE(engine.time().inFixedStep);

  engine.time().timeScale = 0;
  frames(5, 0.04f);
  EXPECT_NEAR(engine.time().time, 0.2, 1e-6) << "frozen";
  EXPECT_NEAR(engine.time().unscaledTime, 0.6, 1e-6);
  EXPECT_FLOAT_EQ(counter->updateDelta, 0.0f);
  EXPECT_EQ(engine.time().frameCount, 15u) << "frames still count";
}

TEST_F(TimeTest, ALongFrameIsClampedAndANegativeOneCountsAsNone) {
  engine.frame(2.0f);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, engine.time().maximumDeltaTime);
  engine.frame(-1.0f);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.0f);
  EXPECT_NEAR(engine.time().unscaledTime, engine.time().maximumDeltaTime, 1e-6);
}

}  // namespace
}  // namespace bolt::test
