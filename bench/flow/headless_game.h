#pragma once
// A headless game engine set up as `boltcity --headless` sets it up, for the gameplay benchmarks.
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_services.h"
#include "app/register_types.h"
#include "base/progress_keys.h"
#include "platform/ads/scripted_ads.h"
#include "platform/core/engine.h"

namespace bolt::bench {

#ifndef BOLT_CONTENT_DIR
#error "BOLT_CONTENT_DIR must name the source tree's content folder"
#endif

inline std::filesystem::path contentDir() { return BOLT_CONTENT_DIR; }

/// One engine with every service of a headless run (progress in memory, no network), the
/// stored level and hero set, and nothing loaded yet.
class HeadlessGame {
 public:
  HeadlessGame(int level, int hero) {
    app::registerAllTypes();
    engine.log().echo = false;
    app::ServiceChoices choices;
    choices.network = net::Reachability::None;
    choices.contentDir = contentDir();
    ok = static_cast<bool>(app::installGameServices(engine, std::move(choices)));
    base::keys::CurrentLevel.set(level);
    base::keys::CurrentItemInPlay.set(hero);
    ads = dynamic_cast<ads::ScriptedAds*>(engine.service<ads::RewardedAds>());
  }

  /// Loads a scene and runs its first frame, as the runner does at start-up.
  bool load(const std::string& scene) {
    if (!ok || !engine.scenes().loadNow(scene)) return false;
    engine.frame(kFrame);
    return true;
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  Engine engine;
  ads::ScriptedAds* ads = nullptr;  ///< the rewarded videos, granted unless told otherwise
  bool ok = false;
};

}  // namespace bolt::bench
