// The daily reward against the local server's clock: claims, locks, new days, the countdown,
// and what a missing or strange answer leaves.
#include "tests/net/test_server.h"
#include "tests/shop/reward_fixture.h"

namespace bolt::shop::test {
namespace {

// The length of the lock in seconds, as `daily` takes it.
constexpr int kTwelveHours = 12 * 3600;
// Logged when a check has ended with a usable answer. The tests wait for this line before they
// read the label, button or stored values, since the answer arrives some frames later.
constexpr const char* kDone = "==> Time check complete!";

using DailyRewardTest = RewardTest;

// Claims on an empty store and follows both halves of the claim: coins, message and "Standby" at
// once, then the service's time and date when the answer is in.
TEST_F(DailyRewardTest, FirstClaimPaysAndStoresTheServicesTimeAndDate) {
  base::keys::Score.set(40);
  clock();
  Daily d = daily(kTwelveHours);
  frames(1);
  EXPECT_EQ(d.label->text, "CLAIM REWARD");
  EXPECT_TRUE(d.button->interactable);
  EXPECT_EQ(count("==> Enableing button"), 1u);

  // Taken before the click, so the 2.5 s of the message are measured from the claim and not from
  // the start of the engine.
  const double claimedAt = engine.time().time;
  d.reward->rewardClicked();
  EXPECT_EQ(base::keys::Score.get(), 540);
  EXPECT_EQ(base::keys::_timer.get(), "Standby");
  EXPECT_TRUE(d.message->activeSelf());
  EXPECT_EQ(d.label->text, "Checking the time");
  EXPECT_FALSE(d.button->interactable);
  EXPECT_EQ(count("==> Claim Button Clicked"), 1u);
  EXPECT_EQ(count("YOU EARN 500 REWARDS"), 1u);
  ASSERT_TRUE(until([&] { return engine.time().time >= claimedAt + 2.4; }));
  EXPECT_TRUE(d.message->activeSelf());
  frames(10);
  EXPECT_FALSE(d.message->activeSelf()) << "the message is up for 2.5 s";

  ASSERT_TRUE(until([&] { return count(kDone) == 1; }));
  EXPECT_EQ(count("Day had passed - configuring now"), 1u);
  EXPECT_EQ(base::keys::_timer.get(), "10:00:00");
  EXPECT_EQ(base::keys::_date.get(), 20261223);
  EXPECT_EQ(d.label->text, "NOT READY");
  EXPECT_FALSE(d.button->interactable);
  EXPECT_TRUE(d.reward->_timerIsReady);
  EXPECT_FALSE(d.reward->_timerComplete);
  // The claim was stored with the time of this very answer, so nothing of the lock has run off
  // yet.
  EXPECT_EQ(d.reward->_remainingTime, kTwelveHours);

  // Calls the handler directly, past the disabled button. The score stays at 40 + 500 = 540.
  d.reward->rewardClicked();  // a locked button pays nothing, whoever calls it
  EXPECT_EQ(base::keys::Score.get(), 540);
}

// The date decides before the hours do. Against a claim at 23:00 on the 23rd, 23:30 is the same
// day and locked, while 00:10 on the 24th is free after only 70 minutes of a twelve-hour lock. An
// earlier date gives neither a claim nor a countdown.
TEST_F(DailyRewardTest, AClaimAt23IsLockedForTheRestOfTheDayAndFreeOnTheNext) {
  base::keys::_timer.set("23:00:00");
  base::keys::_date.set(20261223);
  clock();
  struct Case {
    const char* serviceTime;
    const char* logged;
    bool claimable;
    const char* label;
  };
  const Case cases[] = {
      {"2026-12-23/23:30:00", "Same Day - configuring now", false, "NOT READY"},
      {"2026-12-24/00:10:00", "Day has passed", true, "CLAIM REWARD"},
      {"2026-12-22/23:59:59", "error with date", false, "Checking the time"},
      {"2027-01-01/09:00:00", "Day has passed", true, "CLAIM REWARD"},
  };
  for (const Case& c : cases) {
    serverTime(c.serviceTime);
    Daily d = daily(kTwelveHours);  // each a new start of the menu
    // Two cases expect the same "Day has passed" line and the log is kept between them, so only
    // lines after this point count.
    const size_t from = engine.log().lines().size();
    ASSERT_TRUE(until([&] { return loggedSince(from, c.logged); })) << c.serviceTime;
    frames(1);
    EXPECT_EQ(d.button->interactable, c.claimable) << c.serviceTime;
    EXPECT_EQ(d.label->text, c.label) << c.serviceTime;
    EXPECT_EQ(base::keys::_timer.get(), "23:00:00") << "a check alone never moves the claim";
    // Removes this menu's reward before the next case builds its own; the clock made before the
    // loop serves all four.
    engine.destroy(d.reward->object().root());
  }
}

// Walks a 120 s lock through three checks. `_value` is the share of the lock still left: 60 / 120
// = 0.5, then 30 / 120 = 0.25, then nothing, which opens the button.
TEST_F(DailyRewardTest, HalfTheLockLeftStartsTheBarAtHalfAndItEmptiesInTheTimeLeft) {
  // A two-minute lock, claimed a minute ago.
  base::keys::_timer.set("11:59:00");
  base::keys::_date.set(20261223);
  serverTime("2026-12-23/12:00:00");
  clock();
  Daily d = daily(120);
  ASSERT_TRUE(untilLogged(kDone));
  EXPECT_FLOAT_EQ(d.reward->_value, 0.5f);
  EXPECT_FLOAT_EQ(d.bar->fillAmount, 0.5f);
  EXPECT_EQ(d.reward->_remainingTime, 60);
  EXPECT_EQ(d.label->text, "NOT READY");

  // The device's minute was only 30 s of the service's: the new check finds time still left.
  serverTime("2026-12-23/12:00:30");
  // The countdown runs on game time, so the next check is due 60 s from here, the time the first
  // check found left.
  const double from = engine.time().time;
  ASSERT_TRUE(runFrames([&] { return count("==> Validating time to make sure no speed hack!") == 1; }, 4000));
  EXPECT_NEAR(engine.time().time - from, 60.0, 0.1);
  ASSERT_TRUE(untilLogged(kDone));
  EXPECT_FLOAT_EQ(d.reward->_value, 0.25f);
  EXPECT_FALSE(d.button->interactable);

  // Now the service is 120 s past the claim at 11:59:00, the full lock, so the second check ends
  // it.
  serverTime("2026-12-23/12:01:00");
  ASSERT_TRUE(runFrames([&] { return count("==> Validating time to make sure no speed hack!") == 2; }, 4000));
  ASSERT_TRUE(untilLogged(kDone));
  EXPECT_TRUE(d.reward->_timerComplete);
  EXPECT_TRUE(d.button->interactable);
  EXPECT_EQ(d.label->text, "CLAIM REWARD");
  frames(120);
  EXPECT_EQ(count("==> Validating time to make sure no speed hack!"), 2u) << "a finished lock is not checked again";
}

// A failed check must leave the pending claim as it was, or the player would lose the lock's
// start. "Standby" survives the errors and the next start completes it.
TEST_F(DailyRewardTest, AnUnreachableServiceStoresNothingAndALaterCheckCompletesTheClaim) {
  base::keys::_timer.set("Standby");
  TimeManager* tm = clock("http://127.0.0.1:" + std::to_string(bolt::test::closedPort()) + "/time");
  Daily d = daily(kTwelveHours);
  ASSERT_TRUE(until([&] { return count("Error") == 2; }));
  frames(3);
  EXPECT_EQ(d.label->text, "Checking the time");
  EXPECT_FALSE(d.button->interactable);
  EXPECT_EQ(base::keys::_timer.get(), "Standby");
  EXPECT_FALSE(base::keys::_date.has());
  EXPECT_EQ(count(kDone), 0u);

  // The next start of the menu, with the service back.
  tm->_url = timeUrl();
  // A new reward on the same clock finds "Standby" still stored and asks again, this time at an
  // address that answers.
  Daily again = daily(kTwelveHours);
  ASSERT_TRUE(untilLogged(kDone));
  EXPECT_EQ(base::keys::_timer.get(), "10:00:00");
  EXPECT_EQ(base::keys::_date.get(), 20261223);
  EXPECT_EQ(again.label->text, "NOT READY");
}

TEST_F(DailyRewardTest, AnUnreadableStoredClaimTimeRestartsTheLockFromTheServicesTime) {
  // An hour out of range, a text that is no time, and a time without seconds.
  for (const char* damaged : {"25:00:00", "soon", "10:00"}) {
    base::keys::_timer.set(damaged);
    // The day before the service's date, which would free the button if the stored time could be
    // read. Instead the lock starts afresh with the new time and date.
    base::keys::_date.set(20261222);
    // The first pass makes the clock; later ones find it still there, since only the reward's
    // objects are destroyed.
    if (!TimeManager::shared()) clock();
    Daily d = daily(kTwelveHours);
    ASSERT_TRUE(untilLogged(kDone)) << damaged;
    EXPECT_EQ(base::keys::_timer.get(), "10:00:00") << damaged;
    EXPECT_EQ(base::keys::_date.get(), 20261223) << damaged;
    EXPECT_FALSE(d.button->interactable) << damaged;
    EXPECT_TRUE(d.reward->_timerIsReady) << damaged;
    engine.destroy(d.reward->object().root());
  }
}

// A lock of zero seconds, with the claim 5 s ahead of the service. The share left must come out as
// exactly 0, which a division by the zero length would not give.
TEST_F(DailyRewardTest, AnEmptyLockIsOverAtOnce) {
  base::keys::_timer.set("10:00:05");  // the service's clock is behind the claim
  base::keys::_date.set(20261223);
  clock();
  Daily d = daily(0);
  ASSERT_TRUE(untilLogged(kDone));
  EXPECT_TRUE(d.button->interactable);
  EXPECT_TRUE(d.reward->_timerComplete);
  EXPECT_EQ(d.reward->_value, 0.0f);
  frames(60);
  EXPECT_EQ(count("==> Checking for new time"), 1u) << "no check per frame";
}

}  // namespace
}  // namespace bolt::shop::test
