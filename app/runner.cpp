#include "app/runner.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/autopilot.h"
#include "app/debug_view.h"
#include "app/driver/driver.h"
#include "app/input_and_ui.h"
#include "app/register_types.h"
#include "app/windowed.h"
#include "base/progress_keys.h"
#include "platform/ads/desktop_provider.h"
#include "platform/ads/scripted_ads.h"
#include "platform/anim/clip_library.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/windowed_audio.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/nav/nav_world.h"
#include "platform/net/address_opener.h"
#include "platform/net/reachability.h"
#include "platform/net/service_urls.h"
#include "platform/net/web_client.h"
#include "platform/physics/physics_world.h"
#include "platform/store/progress_service.h"
#include "platform/ui/toasts.h"

namespace bolt::app {

namespace {

int startupFailure(const std::string& message) {
  std::cerr << "boltcity: " << message << "\n";
  return 2;
}

int runAutoplayHeadless(Engine& engine, const Options& options, Autopilot& pilot) {
  // The pilot ends the run itself (result, game-time limit, or its real-time grace).
  while (!pilot.finished()) engine.frame(options.frameDt);
  return pilot.exitCode();
}

int runAutoplayWindowed(Engine& engine, const Options& options, Autopilot& pilot) {
  if (int code = runWindowLoop(engine, options); code != 0) return code;
  pilot.abandon();  // the player closed the window before the result
  return pilot.exitCode();
}

}  // namespace

int run(const Options& options) {
  registerAllTypes();

  const std::filesystem::path dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  if (dataDir.empty()) return startupFailure("no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir");
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) return startupFailure("cannot create the data folder " + dataDir.string() + ": " + ec.message());

  Engine engine;
  if (options.seed) engine.random().setSeed(*options.seed);
  // A chosen fixed delta is honoured as given, even beyond the stall clamp of real frames.
  engine.time().maximumDeltaTime = std::max(engine.time().maximumDeltaTime, options.frameDt);
  // First, so that the window's event pump runs before every other system's input poll.
  const bool windowed = installPresentation(engine, options);
  installInputAndUi(engine, windowed);
  if (options.screenshot && !windowed) return startupFailure("--screenshot needs a window, and none could be opened");
  // Before any scene: components read their progress from their very first start.
  if (auto store = store::installProgressStore(engine, dataDir, base::firstStartSeeds()); !store) {
    engine.log().print("progress store: {}; this run's progress is kept in memory and will not be saved", store.error());
    store::installMemoryProgressStore(engine, base::firstStartSeeds());
  }
  if (options.level) base::keys::CurrentLevel.set(*options.level);
  if (options.hero) base::keys::CurrentItemInPlay.set(*options.hero);
  net::installNetworkStatus(engine, options.network);
  net::installWebClient(engine);
  // A run without a window must never start a browser: it records what the game opens.
  net::installAddressOpener(engine, !windowed ? net::AddressOpener::Mode::Record : net::AddressOpener::Mode::Launch);
  if (options.ads == "desktop" || (options.ads.empty() && windowed)) ads::installDesktopAds(engine);
  else ads::installScriptedAds(engine);
  ui::installToasts(engine);
  // Before any scene, so that colliders and bodies join the world as they are enabled.
  physics::PhysicsWorld::install(engine);
  nav::NavWorld::install(engine);  // before any scene, so that level surfaces and agents find it
  installDebugView(engine, options.debugView);
  net::installServiceUrls(engine, options.serviceUrls);

  auto library = std::make_shared<data::SceneLibrary>(options.contentDir);
  if (auto r = library->install(engine); !r)
    return startupFailure("content " + options.contentDir.string() + ": " + r.error());
  // Before the first scene, so that sources playing on awake already reach the device.
  if (windowed) audio::installWindowedAudio(engine, options.contentDir);
  else audio::AudioSystem::install(engine, options.contentDir, nullptr);
  anim::ClipLibrary::install(engine, options.contentDir);

  Autopilot* pilot = nullptr;
  if (options.autoplay) {
    AutopilotSettings settings;
    settings.gameTimeLimit = options.autoplayLimit;
    settings.out = &std::cout;
    pilot = &Autopilot::install(engine, settings);
  }

  std::string start;
  if (options.scene) {
    start = *options.scene;
  } else if (options.autoplay) {
    start = "Main_Scene";
  } else if (!engine.scenes().buildList().empty()) {
    start = engine.scenes().buildList().front();
  } else {
    return startupFailure("the build list in " + (options.contentDir / "build.json").string() + " is empty");
  }
  if (auto r = engine.scenes().loadNow(start); !r) return startupFailure("cannot load scene " + start + ": " + r.error());
  engine.frame(options.frameDt);

  Driver driver(engine, options.frameDt);
  int code = 0;
  if (options.script)
    code = driver.runScript(*options.script, std::cout, std::cerr);
  else if (options.drive)
    driver.drive(std::cin, std::cout);
  else if (pilot && windowed)
    code = runAutoplayWindowed(engine, options, *pilot);
  else if (pilot)
    code = runAutoplayHeadless(engine, options, *pilot);
  else if (windowed)
    code = runWindowLoop(engine, options);
  else
    driver.runFrames(static_cast<long>(wholeFramesCovering(options.runSeconds, options.frameDt)));
  store::progressOf(engine).flush();  // what the last commands wrote, before the process ends
  return code;
}

}  // namespace bolt::app
