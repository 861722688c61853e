// The two level countdowns: their display, winning once, failing once, and the defuse stop.
#include <cmath>

#include "base/level_counters.h"
#include "flow/level_timers.h"
#include "platform/ui/text.h"
#include "tests/flow/flow_fixture.h"

namespace bolt::flow::test {
namespace {

TEST(CountdownText, WholeMinutesAndSecondsRoundedDownNeverNegative) {
  // Minutes are not capped or carried into hours, so 6000 s reads 100:00. Negative and
  // not-a-number input both read 00:00.
  const std::pair<float, const char*> cases[] = {
      {90.0f, "01:30"}, {59.99f, "00:59"}, {0.0f, "00:00"}, {-3.0f, "00:00"},
      {0.5f, "00:00"},  {3599.9f, "59:59"}, {6000.0f, "100:00"}, {std::nanf(""), "00:00"},
  };
  for (const auto& [seconds, shown] : cases) EXPECT_EQ(countdownText(seconds), shown) << seconds;
}

// Provides the one text that the tests hand to their countdown as timertext, so what the player
// would read can be checked next to the countdown's own fields.
class LevelTimers : public FlowTest {
 protected:
  Object* display = nullptr;
  ui::Text* text = nullptr;
  LevelTimers() {
    display = make("TimeText");
    text = add<ui::Text>(display);
  }
};

TEST_F(LevelTimers, TimerCountsDownAndCompletesTheMissionExactlyOnce) {
  GameHandler* g = liveController();
  // The payment depends on this count: 3 at 100 each makes the 300 expected below.
  base::LevelCounters::NOK = 3;
  auto* timer = add<Timer>(make("Clock"), [&](Timer& t) {
    t.timertext = text;
    t.gamehandler = g;
  });
  // One frame already takes the value below 90 s, and rounding down turns that into 01:29.
  frames(1);
  EXPECT_EQ(text->text, "01:29");
  play(45);
  EXPECT_EQ(text->text, "00:44");
  EXPECT_EQ(base::keys::Score.get(), 0);

  // Together with the 45 s before, this goes past the 90 s, so the value has to stop at exactly 0
  // and not go negative.
  play(46);
  EXPECT_EQ(text->text, "00:00");
  EXPECT_EQ(timer->timevalue, 0.0f);
  EXPECT_TRUE(timer->check);
  EXPECT_EQ(base::keys::Score.get(), 300) << "paid as the level controller pays: 100 per count";

  // Five more seconds at zero: a second completion would raise the score to 600 or leave its line
  // in the log.
  play(5);
  EXPECT_EQ(base::keys::Score.get(), 300);
  EXPECT_FALSE(logged("already complete")) << "the countdown called mission complete a second time";
}

TEST_F(LevelTimers, DefusedBonusCountdownKeepsItsTimeAndNeverFails) {
  GameHandler* g = liveController();
  // Created switched off, so finding it on later means that the level was failed.
  Object* failed = make("MF_Canvas", Vec3(0), "", false);
  g->MF_Canvas = failed->ref();
  Object* bomb = make("Bomb");
  base::BonmusLevelTimerShared::Time_Check = true;  // left over from an earlier level: the start clears it
  auto* timer = add<BonmusLevelTimer>(make("BonusClock"), [&](BonmusLevelTimer& t) {
    t.timevalue = 10;
    t.timertext = text;
    t.gamehandler = g;
    t.Bomb = bomb->ref();
  });
  play(4);
  EXPECT_TRUE(timer->enabled());
  // Raising the shared flag is the stop signal. The next frame must both switch the countdown off
  // and take the flag back, since a static value would otherwise last into the next countdown.
  base::BonmusLevelTimerShared::Time_Check = true;
  frames(1);
  EXPECT_FALSE(timer->enabled());
  EXPECT_FALSE(base::BonmusLevelTimerShared::Time_Check);
  const std::string stoppedAt = text->text;
  // A little under 6 of the 10 seconds are left, which rounds down to 5.
  EXPECT_EQ(stoppedAt, "00:05");

  // Longer than the time that was left, so a countdown still running would have reached zero and
  // failed the level.
  play(20);
  EXPECT_EQ(text->text, stoppedAt);
  EXPECT_FALSE(failed->activeSelf());
  EXPECT_TRUE(bomb->activeSelf());
  EXPECT_FALSE(timer->stop_p);
}

TEST_F(LevelTimers, BonusCountdownRunningOutBlowsTheBombAndFailsTwoSecondsLater) {
  GameHandler* g = liveController();
  Object* failed = make("MF_Canvas", Vec3(0), "", false);
  g->MF_Canvas = failed->ref();
  Object* bomb = make("Bomb");
  Object* spot = make("BlastPoint", {4, 0, 2});
  auto* timer = add<BonmusLevelTimer>(make("BonusClock"), [&](BonmusLevelTimer& t) {
    t.timevalue = 1;
    t.timertext = text;
    t.gamehandler = g;
    t.Bomb = bomb->ref();
    t.P_Position = spot->ref();
    t.Particel = TemplateRef{{"template:Blast"}};
  });
  // Frame by frame until the countdown first stands at 0.
  int guard = 0;
  while (!timer->stop_p && guard++ < 200) frames(1);
  // The loop gives up after 200 frames, so a countdown that never reaches zero fails here and does
  // not hang the test.
  ASSERT_TRUE(timer->stop_p);
  EXPECT_EQ(text->text, "00:00");
  EXPECT_FALSE(bomb->activeSelf());
  // Has to hold before the next line, which uses the found object without checking for null.
  ASSERT_EQ(countTagged("blast"), 1u);
  EXPECT_EQ(engine.findWithTag("blast")->position(), Vec3(4, 0, 2));

  play(1.1f);
  EXPECT_EQ(countTagged("blast"), 0u) << "the blast is removed after 1 s";
  // 1.1 + 0.8 puts this check at 1.9 s and the 0.2 after it at 2.1 s, one on each side of the
  // two-second delay.
  play(0.8f);
  EXPECT_FALSE(failed->activeSelf()) << "1.9 s after reaching 0";
  play(0.2f);
  EXPECT_TRUE(failed->activeSelf());

  play(3);
  EXPECT_TRUE(failed->activeSelf());
  EXPECT_EQ(countTagged("blast"), 0u) << "the blast happens once";
  EXPECT_EQ(timer->timevalue, 0.0f);
}

TEST_F(LevelTimers, CountdownsStandStillWhileTheGameIsFrozen) {
  auto* timer = add<Timer>(make("Clock"), [&](Timer& t) { t.timertext = text; });
  // A frame before the freeze lets the countdown write its text, so there is a reading to compare
  // with.
  frames(1);
  engine.time().timeScale = 0;
  // 120 s is more than the whole countdown, so any progress during the freeze would show.
  play(120);
  EXPECT_FALSE(timer->check);
  EXPECT_EQ(text->text, "01:29");
}

}  // namespace
}  // namespace bolt::flow::test
