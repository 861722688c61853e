// The autopilot calls up a companion on the level of pets, and only there, and completes it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/autopilot.h"
#include "bench/flow/headless_game.h"
#include "platform/core/object.h"
#include "platform/kits/combat/player_controller.h"

namespace bolt::test {
namespace {

using app::Autopilot;

// Plays whole levels with the autopilot. The third case is the counterpart: level 34 must be
// completed as well, but without a companion ever appearing.
TEST(CompanionsAutopilot, ACompanionFightsBesideTheHeroOnLevelThirtyTwoOnly) {
  struct Case {
    int level, hero;
    bool summons;
  };
  for (const Case& c : {Case{32, 0, true}, Case{32, 2, true}, Case{34, 0, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " hero " + std::to_string(c.hero));
    bench::HeadlessGame game(c.level, c.hero);
    std::ostringstream line;
    app::AutopilotSettings settings;
    settings.out = &line;
    settings.gameTimeLimit = 900;
    // Installed before the scene is loaded, so the pilot is there from the first frame.
    Autopilot& pilot = Autopilot::install(game.engine, settings);
    ASSERT_TRUE(game.load("Main_Scene"));
    bool summoned = false;
    // At most 18000 frames, so a pilot that gets stuck fails the outcome check instead of hanging
    // the run.
    for (long i = 0; i < 300L * 60 && !pilot.finished(); ++i) {
      game.engine.frame(bench::HeadlessGame::kFrame);
      // Looked up anew in each frame, and the result is kept once true, because the companion may
      // be gone again by the time the level ends.
      if (Object* hero = game.engine.findWithTag("Player"))
        if (auto* pc = hero->get<kits::combat::PlayerController>(); pc && pc->pet.get()) summoned = true;
    }
    EXPECT_EQ(pilot.outcome(), Autopilot::Outcome::Completed) << line.str();
    EXPECT_EQ(summoned, c.summons);
  }
}

}  // namespace
}  // namespace bolt::test
