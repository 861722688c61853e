#pragma once
// RewardedVideo and videoAdManager: the one rewarded-video service of a scene and what it pays.
#include <string>

#include "base/shop_requests.h"
#include "platform/core/component.h"

namespace bolt::shop {

/// Registers the pending reward kind (base::RewardedVideoShared), class-wide so it crosses
/// scene loads: "Double_The_Coins", "Revive_Player", or empty (free coins).
class RewardedVideo : public Component {
 public:
  static void reflect();
};

/// The rewarded-video service on the object named "AdsManager": initialises the advert provider
/// when its scene starts; `ShowRewardedAd` plays one video and pays the pending reward.
class videoAdManager : public Component {
 public:
  std::string VideoAdId;
  std::string RewardPlayerPreference = "Score";
  int AmountOfReward = 500;

  void start() override;
  void ShowRewardedAd();

  static void reflect();
};

}  // namespace bolt::shop
