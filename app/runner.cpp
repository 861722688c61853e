#include "app/runner.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/autopilot.h"
#include "app/driver/driver.h"
#include "app/game_services.h"
#include "app/input_and_ui.h"
#include "app/register_types.h"
#include "app/windowed.h"
#include "base/progress_keys.h"
#include "platform/core/engine.h"
#include "platform/render/window.h"
#include "platform/store/progress_service.h"

namespace bolt::app {

namespace {

int startupFailure(const std::string& message) {
  std::cerr << "boltcity: " << message << "\n";
  return 2;
}

ServiceChoices choicesFor(const Options& options, const std::filesystem::path& dataDir, Presentation shown, Log& log) {
  ServiceChoices c;
  const bool windowed = shown.window != nullptr;
  c.window = std::move(shown.window);
  c.renderer = std::move(shown.renderer);
  c.configDir = options.configDir.empty() && windowed ? input::defaultConfigDir() : options.configDir;
  if (windowed && c.configDir.empty()) log.print("settings: no settings folder (set XDG_CONFIG_HOME or HOME); using the defaults");
  if (auto store = store::openProgressStore(log, dataDir, base::firstStartSeeds()); store)
    c.store = *store;
  else
    log.print("progress store: {}; this run's progress is kept in memory and will not be saved", store.error());
  c.ads = options.ads == "desktop" || (options.ads.empty() && windowed) ? AdsProvider::Desktop : AdsProvider::Scripted;
  c.opener = windowed ? net::AddressOpener::Mode::Launch : net::AddressOpener::Mode::Record;
  c.network = options.network;
  c.urls = options.serviceUrls;
  c.contentDir = options.contentDir;
  c.deviceAudio = windowed;
  c.debugView = options.debugView;
  return c;
}

// A windowed game keeps the chatter of play in the data folder, so that stderr shows what needs
// attention; driven runs keep every line on stderr, where the driver's callers read them.
void routeLog(Log& log, const Options& options, const std::filesystem::path& dataDir, bool windowed) {
  log.verbose = options.verbose;
  if (!windowed || options.drive || options.script) return;
  if (auto r = log.openFile(dataDir / kLogFileName); !r)
    std::cerr << "boltcity: " << r.error() << "; informational lines go to standard error\n";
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
  Presentation shown = openPresentation(options, engine.log());
  routeLog(engine.log(), options, dataDir, shown.window != nullptr);
  if (options.screenshot && !shown.window) return startupFailure("--screenshot needs a window, and none could be opened");
  if (auto r = installGameServices(engine, choicesFor(options, dataDir, std::move(shown), engine.log())); !r)
    return startupFailure(r.error());
  if (options.level) base::keys::CurrentLevel.set(*options.level);
  if (options.hero) base::keys::CurrentItemInPlay.set(*options.hero);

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

  const bool windowed = engine.service<render::Window>() != nullptr;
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
