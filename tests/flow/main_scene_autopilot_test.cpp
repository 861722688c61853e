// The autopilot in-process on the real "Main_Scene": what it does when the hero falls, how a
// run that cannot be won ends, and how long the result stays up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "app/autopilot.h"
#include "bench/flow/headless_game.h"
#include "combat/status.h"
#include "flow/game_handler.h"
#include "platform/ads/scripted_ads.h"
#include "platform/core/object.h"

namespace bolt::test {
namespace {

using app::Autopilot;

class AutopilotRun : public ::testing::Test {
 protected:
  explicit AutopilotRun(int level = 2) : game(level, 0) {}

  Autopilot& start(double limit = 900) {
    app::AutopilotSettings settings;
    settings.out = &line;
    settings.gameTimeLimit = limit;
    Autopilot& pilot = Autopilot::install(game.engine, settings);
    EXPECT_TRUE(game.load("Main_Scene"));
    return pilot;
  }
  /// Frames until the pilot is done or `seconds` of frames (real, not game, time) have run.
  void runUntilDone(Autopilot& pilot, double seconds) {
    for (long i = 0; i < static_cast<long>(seconds * 60) && !pilot.finished(); ++i) game.engine.frame(bench::HeadlessGame::kFrame);
  }
  void play(double seconds) {
    for (long i = 0; i < std::lround(seconds * 60); ++i) game.engine.frame(bench::HeadlessGame::kFrame);
  }
  combat::StatusC* heroSheet() {
    Object* hero = game.engine.findWithTag("Player");
    return hero ? hero->get<combat::StatusC>() : nullptr;
  }
  void felled() {
    combat::StatusC* sheet = heroSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->OnDamage(5000, 0);
  }
  bool logged(std::string_view fragment) {
    const auto& lines = game.engine.log().lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
  }

  bench::HeadlessGame game;
  std::ostringstream line;
};

TEST_F(AutopilotRun, AFallenHeroIsRevivedWithAVideoAndTheLevelStillCompletes) {
  Autopilot& pilot = start();
  play(2);
  felled();
  play(1);
  EXPECT_TRUE(logged("autoplay: pressed WatchVideo"));
  EXPECT_EQ(game.engine.time().timeScale, 1.0f);
  combat::StatusC* sheet = heroSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->currentHealth(), 100);
  runUntilDone(pilot, 300);
  EXPECT_EQ(pilot.outcome(), Autopilot::Outcome::Completed) << line.str();
  EXPECT_EQ(pilot.exitCode(), 0);
}

TEST_F(AutopilotRun, WithoutAVideoTheFrozenGameEndsAsFailedByTheClock) {
  Autopilot& pilot = start(5);
  game.ads->setReady(false);
  play(1);
  felled();
  runUntilDone(pilot, 200);
  ASSERT_TRUE(pilot.finished());
  EXPECT_EQ(pilot.outcome(), Autopilot::Outcome::TimedOut);
  EXPECT_EQ(pilot.exitCode(), 1);
  EXPECT_LT(game.engine.time().time, 5.0) << "game time stood still while the offer was up";
}

TEST_F(AutopilotRun, TheFailedScreenEndsTheRunWithOneLine) {
  Autopilot& pilot = start();
  play(1);
  felled();
  play(1.0 / 60);  // the frame that shows the offer
  // The player declines before the pilot's next look at the offer.
  Object* controller = game.engine.find("GameHandler");
  auto* handler = controller ? controller->get<flow::GameHandler>() : nullptr;
  ASSERT_NE(handler, nullptr);
  handler->CroosHealth();
  play(0.5);
  EXPECT_EQ(pilot.outcome(), Autopilot::Outcome::Failed);
  EXPECT_EQ(pilot.exitCode(), 1);
  const std::string out = line.str();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_EQ(out.rfind("autoplay: level 2 hero 0 failed kills ", 0), 0u) << out;
}

// A windowed run closes on the result only once the player has seen all of it: the reveal's
// last step (the coin read-out), then some seconds more.
TEST_F(AutopilotRun, TheResultCountsAsSeenSecondsAfterItsRevealEnds) {
  Autopilot& pilot = start();
  runUntilDone(pilot, 300);
  ASSERT_EQ(pilot.outcome(), Autopilot::Outcome::Completed) << line.str();
  const std::string result = line.str();
  Object* coin = game.engine.findPath("/MC_Canvas/Box/coin");
  ASSERT_NE(coin, nullptr);
  double revealed = -1, seen = -1;
  for (int frame = 1; frame <= 20 * 60 && seen < 0; ++frame) {
    play(1.0 / 60);
    if (revealed < 0 && coin->activeInHierarchy()) revealed = frame / 60.0;
    if (pilot.resultSeen()) seen = frame / 60.0;
  }
  ASSERT_GT(revealed, 0) << "the reveal never finished";
  EXPECT_NEAR(seen - revealed, 4.0, 0.05);
  EXPECT_EQ(line.str(), result) << "the result line is written once, at the result";
}

}  // namespace
}  // namespace bolt::test
