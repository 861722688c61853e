#pragma once
// gift_reward: the gift panel that pops up now and then while the device is online.
#include "platform/core/component.h"

namespace bolt::shop {

/// Offers `gift_panel` for 6 s every `gift_time` seconds while there is a network; accepting
/// pays 50 coins. The cycle keeps its beat whatever the player presses.
class gift_reward : public Component {
 public:
  static constexpr int kGiftCoins = 50;
  static constexpr float kOfferSeconds = 6.0f;

  ObjectRef gift_panel;
  float gift_time = 0.0f;

  void start() override;

  void accept_gift();
  void reject_gift();

  static void reflect();

 private:
  Sequence offers();
  void showPanel(bool on);
};

}  // namespace bolt::shop
