#pragma once
// DailyReward: the claim button that pays 500 coins and then stays locked for a while, timed by
// the web time service rather than the device clock.
#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::ui {
class Button;
class Image;
class Text;
}  // namespace bolt::ui

namespace bolt::shop {

/// The daily reward. Its state lives in the store ("_timer", "_date"); the countdown fields are
/// rebuilt from a time check at every scene start. Times of day and spans are whole seconds.
class DailyReward : public Component {
 public:
  static constexpr int kClaimCoins = 500;

  CompRef<ui::Text> timeLabel;
  CompRef<ui::Button> timerButton;
  CompRef<ui::Image> _progress;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  bool _timerComplete = false;
  bool _timerIsReady = false;
  int _startTime = 0;      ///< seconds since midnight of the last claim
  int _endTime = 0;        ///< the lock, in seconds
  int _remainingTime = 0;  ///< seconds of the lock left at the last check
  float _value = 1.0f;
  int RewardToEarn = 0;
  ObjectRef P_Postion;
  TemplateRef Paritcel;
  ObjectRef Reward_Text;

  void start() override;
  void update() override;

  void rewardClicked();

  static void reflect();

 private:
  void enableButton();
  void disableButton();
  void setLabel(const char* text);
  void showBar();
  void startTimeCheck();
  Sequence timeCheck();
  Sequence hideRewardText();
  void updateTimer();
  void configureLock();
  int lockSeconds() const;

  SequenceHandle check_;
};

}  // namespace bolt::shop
