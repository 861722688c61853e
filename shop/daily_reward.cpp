#include "shop/daily_reward.h"

#include <algorithm>
#include <cstdint>

#include "base/progress_keys.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shop/time_manager.h"

namespace bolt::shop {

namespace keys = base::keys;

namespace {
constexpr std::string_view kStandby = "Standby";
constexpr float kEffectLife = 3.0f;
constexpr float kRewardTextSeconds = 2.5f;
}  // namespace

void DailyReward::start() {
  if (keys::_timer.get().empty()) {
    engine().log().info("==> Enableing button");
    enableButton();
  } else {
    disableButton();
    startTimeCheck();
  }
}

void DailyReward::update() {
  if (!_timerIsReady || _timerComplete) return;
  if (keys::_timer.get().empty()) return;
  const int lock = lockSeconds();
  // configureLock never leaves a countdown for an empty lock; the guard keeps a lock set to 0
  // from the driver or the editor meanwhile from dividing by zero.
  _value = lock > 0 ? _value - engine().time().deltaTime() / static_cast<float>(lock) : 0.0f;
  showBar();
  if (_value <= 0.0f) {
    engine().log().info("==> Validating time to make sure no speed hack!");
    startTimeCheck();
    _timerComplete = true;
  }
}

void DailyReward::rewardClicked() {
  if (ui::Button* button = timerButton.get(); button && !button->interactable) {
    engine().log().print("{}: the daily reward is not ready to be claimed", object().path());
    return;
  }
  Object* message = Reward_Text.get();
  if (message) message->setActive(true);
  Object* effect = nullptr;
  if (Object* at = P_Postion.get(); at && !Paritcel.empty())
    effect = data::spawn(engine(), Paritcel, at->position(), Quat(1, 0, 0, 0));

  keys::Score.add(kClaimCoins);
  engine().log().info("==> Claim Button Clicked");
  engine().log().info("YOU EARN {} REWARDS", RewardToEarn);

  keys::_timer.set(kStandby);
  if (effect) engine().destroyAfter(effect, kEffectLife);
  if (message) startSequence(hideRewardText());
  startTimeCheck();
}

Sequence DailyReward::hideRewardText() {
  co_await wait(kRewardTextSeconds);
  if (Object* message = Reward_Text.get()) message->setActive(false);
}

void DailyReward::startTimeCheck() {
  // A check still waiting for the service is superseded: only the newest answer should count.
  stopSequence(check_);
  check_ = startSequence(timeCheck());
}

Sequence DailyReward::timeCheck() {
  CompRef<DailyReward> self(this);
  disableButton();
  setLabel("Checking the time");
  engine().log().info("==> Checking for new time");
  TimeManager* clock = TimeManager::shared();
  if (!clock) {
    engine().log().print("{}: no TimeManager to ask the time", object().path());
    co_return;
  }
  co_await clock->getTime();
  DailyReward* me = self.get();
  clock = TimeManager::shared();
  // No answer in this run yet: nothing to measure against, so the button keeps waiting.
  if (!me || !clock || !clock->hasAnswer()) co_return;
  me->updateTimer();
  me->engine().log().info("==> Time check complete!");
}

void DailyReward::updateTimer() {
  Log& log = engine().log();
  const TimeManager& clock = *TimeManager::shared();
  const std::string timer = keys::_timer.get();
  const bool damaged = timer != kStandby && !timer.empty() && !secondsOfDay(timer);
  if (damaged) {
    // A claim time that cannot be read is treated as a claim still waiting for its time: the
    // lock starts again from the service's time, which neither pays twice nor locks for good.
    log.info("Error");
  }
  if (timer == kStandby || damaged) {
    keys::_timer.set(clock.getCurrentTimeNow());
    keys::_date.set(clock.getCurrentDateNow());
    log.info("Day had passed - configuring now");
    configureLock();
    return;
  }
  if (timer.empty()) {
    // Cleared while the check ran: as on a first start.
    log.info("==> Enableing button");
    enableButton();
    return;
  }
  const int today = clock.getCurrentDateNow();
  const int claimed = keys::_date.get();
  if (today > claimed) {
    log.info("Day has passed");
    enableButton();
  } else if (today == claimed) {
    log.info("Same Day - configuring now");
    configureLock();
  } else {
    log.info("error with date");
  }
}

void DailyReward::configureLock() {
  const TimeManager& clock = *TimeManager::shared();
  const std::optional<int> claimedAt = secondsOfDay(keys::_timer.get());
  const std::optional<int> now = secondsOfDay(clock.getCurrentTimeNow());
  if (!claimedAt || !now) return;  // both were checked when they were stored
  _startTime = *claimedAt;
  _endTime = lockSeconds();
  const int elapsed = *now - _startTime;
  _remainingTime = _endTime - elapsed;
  _value = _endTime > 0 ? static_cast<float>(_remainingTime) / static_cast<float>(_endTime) : 0.0f;
  showBar();
  // An empty lock is over at once, even against a service clock that went back.
  if (elapsed >= _endTime || _endTime <= 0) {
    _timerComplete = true;
    enableButton();
  } else {
    _timerComplete = false;
    disableButton();
    _timerIsReady = true;
  }
}

int DailyReward::lockSeconds() const {
  const int64_t total = int64_t{hours} * 3600 + int64_t{minutes} * 60 + int64_t{seconds};
  return static_cast<int>(std::clamp<int64_t>(total, 0, INT32_MAX));
}

void DailyReward::enableButton() {
  if (ui::Button* button = timerButton.get()) button->setInteractable(true);
  setLabel("CLAIM REWARD");
}

void DailyReward::disableButton() {
  if (ui::Button* button = timerButton.get()) button->setInteractable(false);
  setLabel("NOT READY");
}

void DailyReward::setLabel(const char* text) {
  if (ui::Text* label = timeLabel.get()) label->text = text;
}

void DailyReward::showBar() {
  if (ui::Image* bar = _progress.get()) bar->fillAmount = std::clamp(_value, 0.0f, 1.0f);
}

void DailyReward::reflect() {
  Registry::get()
      .type<DailyReward>("DailyReward")
      .field("timeLabel", &DailyReward::timeLabel)
      .field("timerButton", &DailyReward::timerButton)
      .field("_progress", &DailyReward::_progress)
      .field("hours", &DailyReward::hours)
      .field("minutes", &DailyReward::minutes)
      .field("seconds", &DailyReward::seconds)
      .field("_timerComplete", &DailyReward::_timerComplete)
      .field("_timerIsReady", &DailyReward::_timerIsReady)
      .field("_startTime", &DailyReward::_startTime)
      .field("_endTime", &DailyReward::_endTime)
      .field("_remainingTime", &DailyReward::_remainingTime)
      .field("_value", &DailyReward::_value)
      .field("RewardToEarn", &DailyReward::RewardToEarn)
      .field("P_Postion", &DailyReward::P_Postion)
      .field("Paritcel", &DailyReward::Paritcel)
      .field("Reward_Text", &DailyReward::Reward_Text)
      .op("rewardClicked", &DailyReward::rewardClicked);
}

}  // namespace bolt::shop
