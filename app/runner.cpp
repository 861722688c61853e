#include "app/runner.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/driver/driver.h"
#include "app/register_types.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"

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
  if (options.script) return driver.runScript(*options.script, std::cout, std::cerr);
  if (options.drive) {
    driver.drive(std::cin, std::cout);
    return 0;
  }
  driver.runFrames(static_cast<long>(wholeFramesCovering(options.runSeconds, options.frameDt)));
  return 0;
}

}  // namespace bolt::app
