// What loading the cross-promotion costs a frame: the menu's loaders fetch a feed of twenty
// games and their 3 x 20 pictures (and the banner list its twenty banners) from a local server
// while the engine runs 60 Hz frames; each loading frame is paired with a frame of an engine
// with the same services and nothing loading, in the same loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/game_services.h"
#include "app/register_types.h"
#include "crosspromo/call_for_data.h"
#include "crosspromo/json_convert.h"
#include "crosspromo/json_scroll_handler.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/net/reachability.h"
#include "platform/net/service_urls.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tools/local_server/local_server.h"

namespace bolt::bench {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kGames = 20;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr auto kFrame = std::chrono::microseconds(16'667);
constexpr auto kGiveUp = std::chrono::seconds(5);

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

/// A feed folder of twenty games over the sample pictures, the app's own entry among them.
fs::path writeFeed() {
  const fs::path dir = fs::temp_directory_path() / ("bolt_feed_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir / "pictures");
  for (const auto& file : fs::directory_iterator(fs::path(BOLT_FEED_DIR) / "pictures"))
    fs::copy_file(file.path(), dir / "pictures" / file.path().filename(), fs::copy_options::overwrite_existing);
  static const char* const kStems[] = {"racer", "hopper", "tanks"};
  std::string games = R"({"packagename": "com.boltworks.boltcity", "BannerAd": 1, "Interstitial": 1, "Slider": 0})";
  for (int i = 0; i < kGames; ++i) {
    const std::string stem = kStems[i % 3], pictures = "{{base}}/pictures/" + stem;
    games += R"(, {"packagename": "com.example.game)" + std::to_string(i) + R"(", "GameName": "Game )" +
             std::to_string(i) + R"(", "icon": ")" + pictures + R"(_icon.png", "image": ")" + pictures +
             R"(_banner.jpg", "fullimage": ")" + pictures + R"(_full.jpg", "linkofgame": "https://store.example.com/)" +
             std::to_string(i) + R"("})";
  }
  std::ofstream(dir / "games.json") << R"({"title": "More games", "games": [)" << games << "]}";
  std::ofstream(dir / "offline.json") << R"({"games": []})";
  return dir;
}

app::ServiceChoices headless() {
  app::ServiceChoices choices;
  choices.contentDir = BOLT_CONTENT_DIR;
  return choices;
}

template <class T>
T* add(Object* o) {
  return static_cast<T*>(o->add(Registry::get().of<T>(), [](Component&) {}));
}

/// The main menu's loaders over a button, a banner panel and its list, as the scene has them.
struct MenuLoaders {
  crosspromo::JsonScrollHandler* list = nullptr;
  Object* content = nullptr;

  explicit MenuLoaders(Engine& engine) {
    Object* button = engine.create("CPButton");
    button->setTag("CPButton");
    add<ui::Image>(button);
    add<ui::Button>(button);
    Object* panel = engine.create("CPPanel");
    panel->setActive(false);
    content = engine.create("Content", panel);
    Object* entry = engine.create("Entry");
    add<ui::Image>(entry);
    add<ui::Button>(entry);
    entry->setActive(false);
    Object* holder = engine.create("JSONHandler");
    list = static_cast<crosspromo::JsonScrollHandler*>(holder->add(Registry::get().of<crosspromo::JsonScrollHandler>(), [&](Component& c) {
      auto& l = static_cast<crosspromo::JsonScrollHandler&>(c);
      l.ScrollViewContent = content->ref();
      l.Button_instantiate = entry->ref();
      l.CP_Panel = panel->ref();
      l.setEnabled(false);
    }));
    Object* loader = engine.create("CrossPromotion");
    loader->add(Registry::get().of<crosspromo::CallForData>(), [&](Component& c) {
      auto& d = static_cast<crosspromo::CallForData&>(c);
      d.CPShort = button->ref();
      d.JSONHandler = holder->ref();
      d.CrossPromotionScroller = panel->ref();
      d.CurrentAppPackageName = "com.boltworks.boltcity";
    });
    add<crosspromo::JsonConvert>(loader);
  }

  std::size_t picturesIn() const {
    const auto& c = crosspromo::CallForData::parseJSON;
    return c.IconImages.size() + c.BackImages.size() + c.InterStitialImage.size();
  }
  std::size_t bannersShown() const {
    std::size_t shown = 0;
    for (Object* e : content->children())
      if (auto* image = e->get<ui::Image>(); image && image->hasPicture()) ++shown;
    return shown;
  }
  bool done() const { return picturesIn() == 3 * kGames && bannersShown() == kGames; }
};

void resetCatalogue() {
  crosspromo::CallForData::parseJSON = {};
  crosspromo::CallForData::Fetched = false;
  crosspromo::CallForData::InterstitialAdsCP = false;
}

/// Waits for the next 60 Hz tick, then runs one frame and returns what it took.
Clock::duration pacedFrame(Engine& engine, Clock::time_point& nextFrame) {
  nextFrame += kFrame;
  std::this_thread::sleep_until(nextFrame);
  const auto a = Clock::now();
  engine.frame(kFrameSeconds);
  return Clock::now() - a;
}

// One engine per iteration (object references resolve through the one live engine): the
// frames while the loaders fetch, then as many frames of the same engine with everything in
// (the panels shown, the button turning, nothing in flight) as the baseline.
void BM_FeedLoadFrames(benchmark::State& state) {
  app::registerAllTypes();
  const fs::path feedDir = writeFeed();
  struct RemovedAtEnd {
    fs::path dir;
    ~RemovedAtEnd() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } removed{feedDir};
  auto server = tools::LocalServer::start({feedDir, 0, "", false});
  if (!server) {
    state.SkipWithError(server.error().c_str());
    return;
  }
  std::vector<Clock::duration> loadingFrames, idleFrames;
  for (auto _ : state) {
    Registry::get().resetAllClassFields();
    resetCatalogue();
    Engine engine;
    engine.log().echo = false;
    if (auto r = app::installGameServices(engine, headless()); !r) {
      state.SkipWithError(r.error().c_str());
      return;
    }
    net::installNetworkStatus(engine, net::Reachability::Local);
    net::installServiceUrls(engine, {.feed = (*server)->baseUrl() + "/games/getjson"});
    MenuLoaders menu(engine);
    const auto giveUp = Clock::now() + kGiveUp;
    auto nextFrame = Clock::now();
    std::size_t frames = 0;
    for (; !menu.done(); ++frames) {
      if (Clock::now() > giveUp) {
        const std::string why = "the pictures never arrived: " + std::to_string(menu.picturesIn()) + " of " +
                                std::to_string(3 * kGames) + " in, " + std::to_string(menu.bannersShown()) +
                                " banners listed";
        for (const std::string& line : engine.log().lines()) std::fprintf(stderr, "%s\n", line.c_str());
        state.SkipWithError(why.c_str());
        return;
      }
      loadingFrames.push_back(pacedFrame(engine, nextFrame));
    }
    for (std::size_t i = 0; i < frames; ++i) idleFrames.push_back(pacedFrame(engine, nextFrame));
  }
  auto mean = [](const std::vector<Clock::duration>& v) {
    Clock::duration sum{};
    for (auto d : v) sum += d;
    return micros(sum) / static_cast<double>(v.size());
  };
  auto worst = [](const std::vector<Clock::duration>& v) { return micros(*std::max_element(v.begin(), v.end())); };
  // The busy machine's scheduling shows in single frames of both; the 99th percentile does not.
  auto p99 = [](std::vector<Clock::duration> v) {
    std::sort(v.begin(), v.end());
    return micros(v[v.size() * 99 / 100]);
  };
  const double idleMean = mean(idleFrames);
  const auto overBudget = std::count_if(loadingFrames.begin(), loadingFrames.end(),
                                        [&](Clock::duration d) { return micros(d) - idleMean > 2000.0; });
  state.counters["worst_frame_us"] = worst(loadingFrames);
  state.counters["worst_extra_us"] = worst(loadingFrames) - idleMean;
  state.counters["mean_frame_us"] = mean(loadingFrames);
  state.counters["idle_worst_us"] = worst(idleFrames);
  state.counters["idle_mean_us"] = idleMean;
  state.counters["p99_frame_us"] = p99(loadingFrames);
  state.counters["idle_p99_us"] = p99(idleFrames);
  state.counters["ratio"] = mean(loadingFrames) / std::max(idleMean, 1e-9);
  state.counters["frames_over_2ms_extra"] = static_cast<double>(overBudget);
  state.counters["frames_per_load"] = static_cast<double>(loadingFrames.size()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FeedLoadFrames)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bolt::bench
