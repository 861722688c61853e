/*
 * Passes a video request to the ads object, found by name.
 */
#include "base/shop_requests.h"

#include "platform/core/object.h"

namespace bolt::base {

void askRewardedVideo(Engine& engine, std::string_view kind) {
  // Stored before the message, so its receiver can read it; it stays set when nobody answers.
  RewardedVideoShared::Reward_Check = std::string(kind);
  Object* ads = engine.find("AdsManager");
  if (!ads || ads->sendMessage("ShowRewardedAd") == 0)
    engine.log().print("GameHandler: no rewarded-video service on \"AdsManager\"");
}

}  // namespace bolt::base
