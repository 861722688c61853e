#pragma once
// A headless game engine set up as `boltcity --headless` sets it up, for the gameplay benchmarks.
#include <filesystem>
#include <memory>
#include <string>

#include "app/debug_view.h"
#include "app/input_and_ui.h"
#include "app/register_types.h"
#include "base/progress_keys.h"
#include "platform/ads/scripted_ads.h"
#include "platform/anim/clip_library.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/nav/nav_world.h"
#include "platform/net/address_opener.h"
#include "platform/net/reachability.h"
#include "platform/net/service_urls.h"
#include "platform/net/web_client.h"
#include "platform/physics/physics_world.h"
#include "platform/render/null_renderer.h"
#include "platform/render/renderer.h"
#include "platform/store/progress_service.h"
#include "platform/ui/toasts.h"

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
    render::install(engine, std::make_shared<render::NullRenderer>());
    app::installInputAndUi(engine, false);
    store::installMemoryProgressStore(engine, base::firstStartSeeds());
    base::keys::CurrentLevel.set(level);
    base::keys::CurrentItemInPlay.set(hero);
    net::installNetworkStatus(engine, net::Reachability::None);
    net::installWebClient(engine);
    net::installAddressOpener(engine, net::AddressOpener::Mode::Record);
    ads = &ads::installScriptedAds(engine);
    ui::installToasts(engine);
    physics::PhysicsWorld::install(engine);
    nav::NavWorld::install(engine);
    app::installDebugView(engine, false);
    net::installServiceUrls(engine, net::ServiceUrls{});
    library = std::make_shared<data::SceneLibrary>(contentDir());
    ok = static_cast<bool>(library->install(engine));
    audio::AudioSystem::install(engine, contentDir(), nullptr);
    anim::ClipLibrary::install(engine, contentDir());
  }

  /// Loads a scene and runs its first frame, as the runner does at start-up.
  bool load(const std::string& scene) {
    if (!ok || !engine.scenes().loadNow(scene)) return false;
    engine.frame(kFrame);
    return true;
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  Engine engine;
  std::shared_ptr<data::SceneLibrary> library;
  ads::ScriptedAds* ads = nullptr;  ///< the rewarded videos, granted unless told otherwise
  bool ok = false;
};

}  // namespace bolt::bench
