#include "platform/ads/rewarded_ads.h"

#include <cassert>

#include "platform/ads/scripted_ads.h"
#include "platform/core/engine.h"

namespace bolt::ads {

std::string_view adResultName(AdResult r) {
  switch (r) {
    case AdResult::Finished:
      return "finished";
    case AdResult::Skipped:
      return "skipped";
    case AdResult::Failed:
      return "failed";
  }
  return "failed";
}

std::optional<AdResult> parseAdResult(std::string_view name) {
  for (AdResult r : {AdResult::Finished, AdResult::Skipped, AdResult::Failed})
    if (name == adResultName(r)) return r;
  return std::nullopt;
}

RewardedAds& rewardedAds() {
  Engine* engine = Engine::current();
  assert(engine && "rewarded videos asked for with no live engine");
  if (RewardedAds* ads = engine->service<RewardedAds>()) return *ads;
  return installScriptedAds(*engine);
}

}  // namespace bolt::ads
