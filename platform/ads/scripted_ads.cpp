#include "platform/ads/scripted_ads.h"

#include <cassert>
#include <memory>
#include <utility>

namespace bolt::ads {

void ScriptedAds::initialise(std::string_view gameId, bool testMode) {
  if (gameId.empty()) {
    log_.print("rewarded videos: initialise needs a game identifier; videos stay unavailable");
    return;
  }
  initialised_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
}

bool ScriptedAds::isReady(std::string_view) const { return initialised_ && ready_; }

void ScriptedAds::show(std::string_view placement, Callback done) {
  assert(done && "a rewarded video needs a callback");
  ++shows_;
  lastPlacement_ = placement;
  AdResult result = result_;
  if (!initialised_) {
    log_.print("rewarded videos: show '{}' before initialise; it fails", placement);
    result = AdResult::Failed;
  } else if (!ready_) {
    log_.print("rewarded videos: no video ready at '{}'; the show fails", placement);
    result = AdResult::Failed;
  }
  if (done) pending_.push_back({std::move(done), result, clock_.frameCount});
}

void ScriptedAds::pollInput(Engine&) {
  // The frame count rises before the input poll, so a show asked for between frames (by the
  // driver) ends in the next one, and one asked for in this very frame (by a system polled
  // before us) waits for the next. Callbacks may ask for new shows: those land in pending_.
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& p) {
    if (p.frame == clock_.frameCount) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (Pending& p : due) p.done(p.result);
}

ScriptedAds& installScriptedAds(Engine& engine) {
  if (auto* old = dynamic_cast<System*>(engine.service<RewardedAds>())) engine.removeSystem(old);
  auto ads = std::make_shared<ScriptedAds>(engine.log(), engine.time());
  ScriptedAds& ref = *ads;
  engine.setService<RewardedAds>(std::move(ads));
  engine.addSystem(&ref);
  return ref;
}

}  // namespace bolt::ads
