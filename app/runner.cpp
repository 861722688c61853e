#include "app/runner.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>

#include "app/autopilot.h"
#include "app/driver/driver.h"
#include "app/game_services.h"
#include "app/input_and_ui.h"
#include "app/register_types.h"
#include "app/stop_signals.h"
#include "app/windowed.h"
#include "base/progress_keys.h"
#include "platform/core/engine.h"
#include "platform/render/window.h"
#include "platform/store/progress_service.h"
#include "platform/ui/toasts.h"

namespace bolt::app {

namespace {

int startupFailure(const std::string& message) {
  std::cerr << "boltcity: " << message << "\n";
  return 2;
}

// Shown once when this run's progress will not outlive it, whatever the reason.
constexpr const char* kNotSavedToast = "Progress cannot be saved on this device: it is kept until you quit";

/// The data folder, made when missing; empty when there is none to be had (the reason is logged).
std::filesystem::path usableDataDir(const Options& options, Log& log) {
  const std::filesystem::path dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  if (dataDir.empty()) {
    log.print("progress store: no data folder (set XDG_DATA_HOME or HOME, or pass --data-dir); "
              "this run's progress is kept in memory and will not be saved");
    return {};
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (!ec && std::filesystem::is_directory(dataDir, ec)) return dataDir;
  log.print("progress store: cannot create the data folder {}: {}; this run's progress is kept in memory and will not "
            "be saved",
            dataDir.string(), ec ? ec.message() : "something else is in its place");
  return {};
}

std::shared_ptr<store::ProgressStore> openStore(const std::filesystem::path& dataDir, Log& log) {
  if (dataDir.empty()) return nullptr;
  auto store = store::openProgressStore(log, dataDir, base::firstStartSeeds());
  if (store) return *store;
  log.print("progress store: {}; this run's progress is kept in memory and will not be saved", store.error());
  return nullptr;
}

ServiceChoices choicesFor(const Options& options, std::shared_ptr<store::ProgressStore> store, Presentation shown,
                          Log& log) {
  ServiceChoices c;
  const bool windowed = shown.window != nullptr;
  c.window = std::move(shown.window);
  c.renderer = std::move(shown.renderer);
  c.configDir = options.configDir.empty() && windowed ? input::defaultConfigDir() : options.configDir;
  if (windowed && c.configDir.empty()) log.print("settings: no settings folder (set XDG_CONFIG_HOME or HOME); using the defaults");
  c.store = std::move(store);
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
  if (dataDir.empty()) {
    std::cerr << "boltcity: no data folder for " << kLogFileName << "; informational lines go to standard error\n";
    return;
  }
  if (auto r = log.openFile(dataDir / kLogFileName); !r)
    std::cerr << "boltcity: " << r.error() << "; informational lines go to standard error\n";
}

int runAutoplayHeadless(Engine& engine, const Options& options, Autopilot& pilot, const StopSignals& stop) {
  // The pilot ends the run itself (result, game-time limit, or its real-time grace).
  while (!pilot.finished() && !stop.requested()) engine.frame(options.frameDt);
  if (!pilot.finished()) pilot.abandon();
  return pilot.exitCode();
}

void runFrames(Engine& engine, const Options& options, const StopSignals& stop) {
  const auto frames = static_cast<long>(wholeFramesCovering(options.runSeconds, options.frameDt));
  for (long i = 0; i < frames && !stop.requested(); ++i) engine.frame(options.frameDt);
}

int runAutoplayWindowed(Engine& engine, const Options& options, Autopilot& pilot) {
  if (int code = runWindowLoop(engine, options); code != 0) return code;
  pilot.abandon();  // the player closed the window before the result
  return pilot.exitCode();
}

}  // namespace

int run(const Options& options) {
  registerAllTypes();

  Engine engine;
  if (options.seed) engine.random().setSeed(*options.seed);
  // A chosen fixed delta is honoured as given, even beyond the stall clamp of real frames.
  engine.time().maximumDeltaTime = std::max(engine.time().maximumDeltaTime, options.frameDt);
  Presentation shown = openPresentation(options, engine.log());
  const bool windowed = shown.window != nullptr;
  // The window's own loop ends on SIGTERM through its quit event; every other run watches here.
  std::optional<StopSignals> stop;
  if (!options.script && (options.drive || !windowed)) stop.emplace();
  const std::filesystem::path dataDir = usableDataDir(options, engine.log());
  routeLog(engine.log(), options, dataDir, windowed);
  if (options.screenshot && !windowed) return startupFailure("--screenshot needs a window, and none could be opened");
  auto store = openStore(dataDir, engine.log());
  const bool saving = store && !store->readOnly();
  if (auto r = installGameServices(engine, choicesFor(options, std::move(store), std::move(shown), engine.log())); !r)
    return startupFailure(r.error());
  if (!saving) ui::toasts(engine).show(kNotSavedToast, true);
  if (options.level) base::keys::CurrentLevel.set(*options.level);
  if (options.hero) base::keys::CurrentItemInPlay.set(*options.hero);

  Autopilot* pilot = nullptr;
  if (options.autoplay) {
    AutopilotSettings settings;
    settings.gameTimeLimit = options.autoplayLimit;
    settings.out = &std::cout;
    settings.skill = options.autopilotSkill;
    settings.seed = options.seed.value_or(1);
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
    driver.drive(stop->input(), std::cout);
  else if (pilot && windowed)
    code = runAutoplayWindowed(engine, options, *pilot);
  else if (pilot)
    code = runAutoplayHeadless(engine, options, *pilot, *stop);
  else if (windowed)
    code = runWindowLoop(engine, options);
  else
    runFrames(engine, options, *stop);
  store::progressOf(engine).flush();  // what the last commands wrote, before the process ends
  // Told to stop: the exit code says by what, as if the signal had ended the process.
  if (stop && stop->requested()) return 128 + stop->received();
  return code;
}

}  // namespace bolt::app
