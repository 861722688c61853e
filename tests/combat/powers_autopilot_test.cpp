// The autopilot on the real gameplay scene spends the level's power on the first enemies it
// meets, and still completes the level.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/autopilot.h"
#include "bench/flow/headless_game.h"
#include "platform/core/object.h"

namespace bolt::test {
namespace {

using app::Autopilot;

TEST(PowersAutopilot, TheLevelPowerIsUsedOnceAndTheLevelCompletes) {
  struct Case {
    int level, hero;
    const char* button;
  };
  for (const Case& c : {Case{1, 0, "Power_btn_2"}, Case{2, 1, "Power_btn_1"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    bench::HeadlessGame game(c.level, c.hero);
    std::ostringstream line;
    app::AutopilotSettings settings;
    settings.out = &line;
    settings.gameTimeLimit = 900;
    Autopilot& pilot = Autopilot::install(game.engine, settings);
    ASSERT_TRUE(game.load("Main_Scene"));
    for (long i = 0; i < 300L * 60 && !pilot.finished(); ++i) game.engine.frame(bench::HeadlessGame::kFrame);
    EXPECT_EQ(pilot.outcome(), Autopilot::Outcome::Completed) << line.str();
    Object* button = game.engine.find(c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf()) << "the power was not used";
  }
}

}  // namespace
}  // namespace bolt::test
