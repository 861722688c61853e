// Toasts: the record of what was shown, and which notice is up when.
#include "platform/ui/toasts.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace bolt::ui {
namespace {

// Runs three notices through one queue with the clock set by hand. The first, asked for at 1.0, is
// up for 2 s until 3.0. The long one, asked for at 1.5, waits for it and stays 3.5 s until 6.5.
// The third follows until 8.5.
TEST(Toasts, NoticesQueueOneAfterAnotherInRealTime) {
  Time clock;
  Toasts toasts(clock);
  EXPECT_EQ(toasts.onScreen(), nullptr);
  clock.unscaledTime = 1.0;
  clock.timeScale = 0;  // a paused game still shows and hides notices
  toasts.show("Your Coins are Double");
  clock.unscaledTime = 1.5;
  toasts.show("Now You Have New Life", true);
  toasts.show("No Video is Availble");

  ASSERT_EQ(toasts.shown().size(), 3u);
  const auto& s = toasts.shown();
  EXPECT_EQ(s[0].text, "Your Coins are Double");
  EXPECT_FALSE(s[0].isLong);
  EXPECT_TRUE(s[1].isLong);
  EXPECT_DOUBLE_EQ(s[1].shownAt, 1.5);
  // up from when asked, or when the one before went away
  EXPECT_DOUBLE_EQ(s[0].from, 1.0);
  EXPECT_DOUBLE_EQ(s[0].until, 1.0 + kShortToastSeconds);
  EXPECT_DOUBLE_EQ(s[1].from, s[0].until);
  EXPECT_DOUBLE_EQ(s[1].until, s[1].from + kLongToastSeconds);
  EXPECT_DOUBLE_EQ(s[2].from, s[1].until);

  // The times sit on both sides of each handover: a notice is up at its `from` and already gone at
  // its `until`, so 3.0 belongs to the second notice and 8.5 to none.
  const std::pair<double, const char*> upAt[] = {
      {1.0, "Your Coins are Double"}, {2.9, "Your Coins are Double"}, {3.0, "Now You Have New Life"},
      {6.4, "Now You Have New Life"}, {6.5, "No Video is Availble"},  {8.4, "No Video is Availble"},
      {8.5, nullptr},
  };
  for (auto [t, text] : upAt) {
    SCOPED_TRACE(t);
    clock.unscaledTime = t;
    const Toast* up = toasts.onScreen();
    if (!text) {
      EXPECT_EQ(up, nullptr);
    } else {
      ASSERT_NE(up, nullptr);
      EXPECT_EQ(up->text, text);
    }
  }
  // a notice after a quiet spell is up at once
  clock.unscaledTime = 20;
  // The queue ran dry at 8.5, so the start is the time of asking, 20, and not the end of the
  // previous notice.
  toasts.show("later");
  ASSERT_NE(toasts.onScreen(), nullptr);
  EXPECT_DOUBLE_EQ(toasts.onScreen()->from, 20);
}

TEST(Toasts, TheRecordKeepsTheNewestPastItsBound) {
  Time clock;
  Toasts toasts(clock);
  for (std::size_t i = 0; i < Toasts::kKeep + 5; ++i) toasts.show(std::to_string(i));
  EXPECT_LE(toasts.shown().size(), Toasts::kKeep);
  EXPECT_EQ(toasts.shown().back().text, std::to_string(Toasts::kKeep + 4));
  // The front text is the number of dropped notices. If 5 were dropped and kKeep remain, 5 + kKeep
  // matches; a gap inside the record would break the sum.
  EXPECT_EQ(std::stoul(toasts.shown().front().text) + toasts.shown().size(), Toasts::kKeep + 5) << "a contiguous tail";
}

TEST(Toasts, TheEngineServiceReadsTheEnginesClockAndAMissingOneIsAnError) {
  Engine engine;
  engine.log().echo = false;
  EXPECT_DEBUG_DEATH(toasts(engine), "no toasts service is installed");
  installToasts(engine);
  // One frame takes the engine's clock from 0 to 0.25, a value that float holds exactly, so it can
  // be compared as a double.
  engine.frame(0.25f);
  toasts(engine).show("hello", true);
  const Toasts* installed = engine.service<Toasts>();
  ASSERT_NE(installed, nullptr);
  EXPECT_DOUBLE_EQ(installed->shown().at(0).shownAt, 0.25);
}

}  // namespace
}  // namespace bolt::ui
