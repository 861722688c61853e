#include "shop/rewarded_video.h"

#include "base/shop_requests.h"
#include "platform/ads/rewarded_ads.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/store/progress_service.h"
#include "platform/ui/toasts.h"

namespace bolt::shop {

namespace {

constexpr std::string_view kPlacement = "rewardedVideo";
constexpr std::string_view kDoubleCoins = base::kDoubleTheCoins;
constexpr std::string_view kRevive = base::kRevivePlayer;

/// The level controller's own reward operation, on the object named "GameHandler" of the
/// running scene. False when there is no level controller to pay (outside the gameplay scene).
bool payLevelReward(Engine& engine, std::string_view op) {
  Object* handler = engine.find("GameHandler");
  return handler && handler->sendMessage(op) > 0;
}

}  // namespace

void RewardedVideo::reflect() {
  Registry::get().type<RewardedVideo>("RewardedVideo").staticField("Reward_Check", &base::RewardedVideoShared::Reward_Check, Lifetime::Run);
}

void videoAdManager::start() { ads::rewardedAds(engine()).initialise(VideoAdId, false); }

void videoAdManager::ShowRewardedAd() {
  auto& provider = ads::rewardedAds(engine());
  if (!provider.isReady(kPlacement)) {
    ui::toasts(engine()).show("No Video is Availble");
    return;
  }
  // The callback may run after this scene is gone: keep a handle, not a pointer. The engine
  // outlives it, as the provider is one of its services.
  CompRef<videoAdManager> self(this);
  Engine* engine = &this->engine();
  provider.show(kPlacement, [self, engine](ads::AdResult result) {
    videoAdManager* manager = self.get();
    // A video that never played earns nothing; finished and skipped shows are paid alike.
    if (result == ads::AdResult::Failed) {
      ui::toasts(*engine).show("No Video is Availble");
      return;
    }
    const std::string kind = base::RewardedVideoShared::Reward_Check;
    if (kind == kDoubleCoins || kind == kRevive) {
      // Level rewards are paid only where a level controller runs; a kind left pending
      // elsewhere is dropped rather than paid out as something else.
      if (payLevelReward(*engine, kind == kDoubleCoins ? "RealDoubleCoins" : "RealHWatchVideo"))
        ui::toasts(*engine).show(kind == kDoubleCoins ? "Your Coins are Double" : "Now You Have New Life");
      else
        engine->log().print("rewarded video: no level controller to pay \"{}\"; dropped", kind);
      base::RewardedVideoShared::Reward_Check.clear();
      return;
    }
    if (!manager) return;
    auto& store = store::progressOf(*engine);
    store.setInt(manager->RewardPlayerPreference, store.getInt(manager->RewardPlayerPreference, 0) + manager->AmountOfReward);
  });
}

void videoAdManager::reflect() {
  Registry::get()
      .type<videoAdManager>("videoAdManager")
      .field("VideoAdId", &videoAdManager::VideoAdId)
      .field("RewardPlayerPreference", &videoAdManager::RewardPlayerPreference)
      .field("AmountOfReward", &videoAdManager::AmountOfReward)
      .op("ShowRewardedAd", &videoAdManager::ShowRewardedAd);
}

}  // namespace bolt::shop
