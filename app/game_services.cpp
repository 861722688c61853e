/*
 * Builds the engine's services from one set of choices, picking a real or a stand-alone back-end
 * for the picture, the store, the adverts and the sound. The engine is the shared state: later
 * steps look up what earlier ones installed on it, so the order of the calls matters. Settings are
 * read early, travel through as one value and are applied at the end, once the content is in
 * place.
 */
#include "app/game_services.h"

#include <memory>
#include <utility>

#include "app/debug_view.h"
#include "app/input_and_ui.h"
#include "base/level_counters.h"
#include "base/progress_keys.h"
#include "flow/settings_panel.h"
#include "platform/core/player_settings.h"
#include "platform/ads/desktop_provider.h"
#include "platform/ads/scripted_ads.h"
#include "platform/anim/clip_library.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/windowed_audio.h"
#include "platform/data/scene_files.h"
#include "platform/kits/camerapath/camera_path.h"
#include "platform/kits/combat/orbit_camera.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/nav/nav_world.h"
#include "platform/net/web_client.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/null_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/store/progress_service.h"
#include "platform/ui/toasts.h"

namespace bolt::app {

namespace {

/// The orbit camera stops looking for a hero once the level's hero has fallen, which the level
/// counters say.
class LevelHeroState : public kits::combat::HeroState {
 public:
  // Read afresh on each call, so a change of the counter shows at the next question.
  bool heroDead() const override { return base::LevelCounters::PlayerDead; }
};

// A window without a renderer, or the reverse, counts as neither: no window service is set, and
// installInputAndUi then skips the event link and the gamepads.
void installPresentation(Engine& engine, const ServiceChoices& c) {
  if (c.window && c.renderer) {
    engine.setService<render::Window>(c.window);
    engine.addSystem(c.window.get());
    render::install(engine, c.renderer);
  } else {
    render::install(engine, std::make_shared<render::NullRenderer>());
  }
}

// A null `chosen` is a normal case: the runner passes it when no store could be opened.
void installStore(Engine& engine, std::shared_ptr<store::ProgressStore> chosen) {
  if (chosen) store::installProgressStore(engine, std::move(chosen));
  else store::installMemoryProgressStore(engine, base::firstStartSeeds());
}

void installAds(Engine& engine, AdsProvider ads) {
  if (ads == AdsProvider::Desktop) ads::installDesktopAds(engine);  // after the UI, whose pointers it takes
  else ads::installScriptedAds(engine);
}

}  // namespace

// The scene library goes first because it is the step that can fail; on an error the materials,
// audio and clips are left as they were.
Result<void> installContent(Engine& engine, const std::filesystem::path& contentDir, bool deviceAudio) {
  auto library = std::make_shared<data::SceneLibrary>(contentDir);
  if (auto r = library->install(engine); !r) return fail("content " + contentDir.string() + ": " + r.error());
  render::MaterialLibrary::install(engine, contentDir);
  // Before the first scene, so that sources playing on awake already reach the device.
  if (deviceAudio) audio::installWindowedAudio(engine, contentDir);
  else audio::AudioSystem::install(engine, contentDir, nullptr);
  anim::ClipLibrary::install(engine, contentDir);
  return {};
}

Result<void> installGameServices(Engine& engine, ServiceChoices choices) {
  installPresentation(engine, choices);
  PlayerSettings settings;
  // With a settings folder, the bindings loaded from it replace the ones the caller passed;
  // without one, `settings` keeps its defaults.
  if (!choices.configDir.empty()) {
    choices.bindings = input::loadOrCreateBindings(choices.configDir, engine.log());
    settings = loadPlayerSettings(choices.configDir, engine.log());
  }
  engine.setService(std::make_shared<SettingsFolder>(choices.configDir, settings));
  installInputAndUi(engine, std::move(choices.bindings));
  // Before any scene: components read their progress from their very first start.
  installStore(engine, std::move(choices.store));
  net::installNetworkStatus(engine, choices.network);
  net::installWebClient(engine);
  net::installAddressOpener(engine, choices.opener);
  installAds(engine, choices.ads);
  ui::installToasts(engine);
  // Before any scene, so that colliders, bodies, level surfaces and agents find their worlds.
  physics::PhysicsWorld::install(engine);
  nav::NavWorld::install(engine);
  installDebugView(engine, choices.debugView);
  net::installServiceUrls(engine, std::move(choices.urls));
  kits::minimap::MarkerRoster::install(engine);
  kits::camerapath::installCameraPaths(engine);
  kits::combat::installHeroState(engine, std::make_shared<LevelHeroState>());
  // An error here leaves the services above installed; the runner ends the process on it.
  if (auto r = installContent(engine, choices.contentDir, choices.deviceAudio); !r) return r;
  // Needs the services above, audio included, so it comes after the content.
  flow::applyPlayerSettings(engine, settings);
  return {};
}

}  // namespace bolt::app
