#include "app/runner.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/driver/driver.h"
#include "app/register_types.h"
#include "flow/progress_keys.h"
#include "platform/ads/scripted_ads.h"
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

}  // namespace

int run(const Options& options) {
  registerAllTypes();

  const std::filesystem::path dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  if (dataDir.empty()) return startupFailure("no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir");
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) return startupFailure("cannot create the data folder " + dataDir.string() + ": " + ec.message());

  if (!options.headless) std::cerr << "boltcity: the window comes with the renderer; running headless\n";

  Engine engine;
  if (options.seed) engine.random().setSeed(*options.seed);
  // A chosen fixed delta is honoured as given, even beyond the stall clamp of real frames.
  engine.time().maximumDeltaTime = std::max(engine.time().maximumDeltaTime, options.frameDt);
  // Before any scene: components read their progress from their very first start.
  if (auto store = store::installProgressStore(engine, dataDir, flow::firstStartSeeds()); !store) {
    engine.log().print("progress store: {}; this run's progress is kept in memory and will not be saved", store.error());
    store::installMemoryProgressStore(engine, flow::firstStartSeeds());
  }
  net::installNetworkStatus(engine, options.network);
  net::installWebClient(engine);
  // A run without a window must never start a browser: it records what the game opens.
  net::installAddressOpener(engine, net::AddressOpener::Mode::Record);
  ads::installScriptedAds(engine);  // the desktop provider comes with the window
  ui::installToasts(engine);
  // Before any scene, so that colliders and bodies join the world as they are enabled.
  physics::PhysicsWorld::install(engine);
  nav::NavWorld::install(engine);  // before any scene, so that level surfaces and agents find it
  net::installServiceUrls(engine, options.serviceUrls);

  auto library = std::make_shared<data::SceneLibrary>(options.contentDir);
  if (auto r = library->install(engine); !r)
    return startupFailure("content " + options.contentDir.string() + ": " + r.error());

  std::string start;
  if (options.scene) {
    start = *options.scene;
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
  else
    driver.runFrames(static_cast<long>(wholeFramesCovering(options.runSeconds, options.frameDt)));
  store::progressOf(engine).flush();  // what the last commands wrote, before the process ends
  return code;
}

}  // namespace bolt::app
