#include "platform/ads/rewarded_ads.h"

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
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "failed";
}

std::optional<AdResult> parseAdResult(std::string_view name) {
  // Compares against `adResultName`, so both directions share one spelling; case counts, and
  // "Finished" gives no result.
  for (AdResult r : {AdResult::Finished, AdResult::Skipped, AdResult::Failed})
    if (name == adResultName(r)) return r;
  return std::nullopt;
}

RewardedAds& rewardedAds(Engine& engine) {
  return engine.require<RewardedAds>("rewarded videos", "ads::installScriptedAds(engine) or ads::installDesktopAds(engine)",
                                     [&] {
                                       auto none = std::make_shared<ScriptedAds>(engine.log(), engine.time());
                                       none->setReady(false);
                                       // Still a frame system, so that its failed shows end.
                                       engine.addSystem(none.get());
                                       // `addSystem` got a plain pointer, so ownership passes on
                                       // through this shared one.
                                       return none;
                                     });
}

}  // namespace bolt::ads
