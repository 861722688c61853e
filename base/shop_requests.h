#pragma once
// What the rest of the game asks of the shop: a rewarded video with the reward it pays, and
// a recolour of the heroes. Class-wide, so the requests cross scene loads; registered on their
// own classes (`RewardedVideo.Reward_Check`, `inapppurchase.Color1`).
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace bolt::base {

/// The reward kinds a level asks a rewarded video for; an empty kind pays free coins.
inline constexpr std::string_view kDoubleTheCoins = "Double_The_Coins";
inline constexpr std::string_view kRevivePlayer = "Revive_Player";

/// RewardedVideo's class-wide field.
struct RewardedVideoShared {
  /// RewardedVideo.Reward_Check: the pending reward kind.
  static inline std::string Reward_Check;
};

/// inapppurchase's class-wide field.
struct inapppurchaseShared {
  /// inapppurchase.Color1: a recolour request the colour dressers watch; nothing in the game
  /// raises it.
  static inline bool Color1 = false;
};

/// Asks the rewarded-video service (on the object named "AdsManager") for one video paying
/// `kind`. Logs and does nothing else when the scene has no such service.
void askRewardedVideo(Engine& engine, std::string_view kind);

}  // namespace bolt::base
