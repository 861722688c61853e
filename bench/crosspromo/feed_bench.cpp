// What loading the cross-promotion feed and its pictures adds to a frame: the feed of twenty
// games and their 3 x 20 pictures from the local server, frame by frame, against an idle
// engine's frames interleaved with them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "crosspromo/call_for_data.h"
#include "crosspromo/register_crosspromo.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/net/address_opener.h"
#include "platform/net/reachability.h"
#include "platform/net/service_urls.h"
#include "platform/net/web_client.h"
#include "platform/ui/register_ui.h"
#include "tools/local_server/local_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bolt::crosspromo::CallForData;

constexpr int kGames = 20;

/// A feed folder of twenty games taking turns with the sample's three sets of pictures.
fs::path feedFolder() {
  // The process id in the name keeps two runs at once out of each other's folders; the benchmark
  // deletes the folder when its loads are done.
  const fs::path dir = fs::temp_directory_path() / ("crosspromo_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir / "pictures");
  for (const auto& p : fs::directory_iterator(fs::path(BOLT_FEED_DIR) / "pictures"))
    fs::copy_file(p.path(), dir / "pictures" / p.path().filename(), fs::copy_options::overwrite_existing);
  // The stems repeat every three games, so game 0 gets racer, game 4 hopper and game 19 hopper
  // again: sixty picture entries over nine files. A stem needs its icon, banner and full files in
  // the sample folder.
  const char* stems[] = {"racer", "hopper", "tanks"};
  std::ofstream feed(dir / "games.json");
  feed << R"({"title": "bench", "games": [)";
  for (int i = 0; i < kGames; ++i) {
    const std::string s = stems[i % 3];
    feed << (i ? "," : "") << R"({"packagename": "com.bench.)" << i << R"(", "GameName": "Game )" << i
         << R"(", "icon": "{{base}}/pictures/)" << s << R"(_icon.png", "image": "{{base}}/pictures/)" << s
         << R"(_banner.jpg", "fullimage": "{{base}}/pictures/)" << s
         << R"(_full.jpg", "linkofgame": "https://store.example.com/)" << i << R"("})";
  }
  // The stream closes on return, so the whole feed is on disk before the caller starts the server
  // on it.
  feed << "]}";
  return dir;
}

// The loading and the idle engine are both built here with the same services, which leaves the
// loader component as the difference between their frame times.
struct Loop {
  bolt::Engine engine;
  explicit Loop(const std::string& feedUrl) {
    engine.log().echo = false;
    bolt::net::installNetworkStatus(engine, bolt::net::Reachability::Local);
    bolt::net::installWebClient(engine);
    bolt::net::installAddressOpener(engine, bolt::net::AddressOpener::Mode::Record);
    bolt::net::installServiceUrls(engine, {.feed = feedUrl});
  }
  double frameMicros() {
    const auto t0 = Clock::now();
    engine.frame(1.0f / 60.0f);
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
  }
};

// The loader's results are static, so this needs no engine. The counts must equal kGames exactly,
// and one list still short keeps the load going.
bool loaded() {
  const auto& c = CallForData::parseJSON;
  return CallForData::InterstitialAdsCP && c.IconImages.size() == kGames && c.BackImages.size() == kGames &&
         c.InterStitialImage.size() == kGames;
}

void BM_FeedAndSixtyPictures(benchmark::State& state) {
  bolt::ui::registerUiTypes();
  bolt::crosspromo::registerCrossPromoTypes();
  const fs::path dir = feedFolder();
  auto server = bolt::tools::LocalServer::start({dir, 0, "", false});
  if (!server) {
    state.SkipWithError(server.error().c_str());
    return;
  }
  const std::string url = (*server)->baseUrl() + "/games/getjson";
  double worstExtra = 0, sumLoading = 0, sumIdle = 0, worstIdle = 0;
  long frames = 0, over2ms = 0;
  for (auto _ : state) {
    // These statics outlive the engines. Left as the previous iteration set them, loaded() would
    // be true at once and no frame of the next load would be timed.
    CallForData::parseJSON = {};
    CallForData::Fetched = false;
    CallForData::InterstitialAdsCP = false;
    Loop loading(url), idle(url);
    loading.engine.create("CrossPromotion")->add<CallForData>();
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    while (!loaded() && Clock::now() < giveUp) {
      // The two frames run back to back, so a slowdown of the machine tends to fall on both and
      // largely cancels in the difference.
      const double busy = loading.frameMicros();
      const double quiet = idle.frameMicros();
      sumLoading += busy;
      sumIdle += quiet;
      worstIdle = std::max(worstIdle, quiet);
      worstExtra = std::max(worstExtra, busy - quiet);
      // The comparison adds 0 or 1: a busy frame of 2600 us beside a quiet one of 300 us is 2300
      // us extra and counts.
      over2ms += busy - quiet > 2000.0;
      ++frames;
      // The sleep falls outside both measured times and gives other threads time to make progress.
      std::this_thread::sleep_for(std::chrono::microseconds(500));  // the rest of a frame's time
    }
    if (!loaded()) state.SkipWithError("the feed did not load in 20 s");
  }
  (*server)->stop();
  fs::remove_all(dir);
  // At least 1, so the means below never divide by zero when no frame was timed.
  const double n = static_cast<double>(std::max(frames, 1L));
  state.counters["frames_per_load"] = n / static_cast<double>(state.iterations());
  state.counters["mean_frame_us"] = sumLoading / n;
  state.counters["idle_mean_frame_us"] = sumIdle / n;
  state.counters["idle_worst_frame_us"] = worstIdle;
  state.counters["worst_extra_us"] = worstExtra;
  state.counters["frames_over_2ms_extra"] = static_cast<double>(over2ms);
  // Both sums cover the same number of frames, so their quotient is also the ratio of the means.
  state.counters["ratio"] = sumLoading / std::max(sumIdle, 1.0);
}
BENCHMARK(BM_FeedAndSixtyPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
