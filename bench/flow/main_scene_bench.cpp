// The gameplay scene headless: loading "Main_Scene" with its 40 level roots to the end of the
// first frame, and one minute of a level played by the autopilot, each against a baseline
// measured in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "base/level_counters.h"
#include "bench/flow/headless_game.h"
#include "flow/game_handler.h"

namespace bolt::bench {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kMinuteFrames = 3600;

/// The files a load of the gameplay scene reads: the scene, its levels and the templates.
std::vector<std::string> sceneFiles() {
  std::vector<std::string> texts;
  auto read = [&](const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream text;
    text << in.rdbuf();
    texts.push_back(text.str());
  };
  read(contentDir() / "scenes" / "Main_Scene.json");
  for (const char* folder : {"levels", "templates"})
    for (const auto& entry : fs::directory_iterator(contentDir() / folder))
      if (entry.path().extension() == ".json") read(entry.path());
  return texts;
}

void report(benchmark::State& state, Clock::duration subject, Clock::duration baseline) {
  auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
  };
  state.counters["ms"] = ms(subject);
  state.counters["baseline_ms"] = ms(baseline);
  state.counters["ratio"] = ms(subject) / ms(baseline);
}

// Subject: the scene load and its first frame (navmesh build, 40 level roots, the level
// controller's start). Baseline: parsing the same JSON files, which no load can go below.
void BM_LoadMainScene(benchmark::State& state) {
  const std::vector<std::string> files = sceneFiles();
  Clock::duration subject{}, baseline{};
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<HeadlessGame>(2, 0);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    const bool loaded = game->load("Main_Scene");
    const auto t1 = Clock::now();
    size_t parsed = 0;
    for (const std::string& text : files) parsed += nlohmann::json::parse(text, nullptr, false).size();
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(parsed);
    if (!loaded) {
      state.SkipWithError("Main_Scene did not load");
      return;
    }
    subject += t1 - t0;
    baseline += t2 - t1;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  report(state, subject, baseline);
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond)->Iterations(10);

// Subject: 3600 frames of a level with the autopilot fighting (level 2 is won in about ten
// seconds and then shows its result; level 14 is a siege that goes on all minute). Baseline:
// 3600 frames of the same services with no scene (the fixed cost of a frame).
void BM_PlayMinute(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Clock::duration subject{}, baseline{};
  long kills = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<HeadlessGame>(level, 0);
    std::ostringstream line;
    app::AutopilotSettings settings;
    settings.out = &line;
    app::Autopilot::install(game->engine, settings);
    if (!game->load("Main_Scene")) {
      state.SkipWithError("Main_Scene did not load");
      return;
    }
    state.ResumeTiming();
    const auto t0 = Clock::now();
    for (int i = 0; i < kMinuteFrames; ++i) game->engine.frame(HeadlessGame::kFrame);
    const auto t1 = Clock::now();
    state.PauseTiming();
    kills += base::LevelCounters::NOK;
    game.reset();
    auto empty = std::make_unique<HeadlessGame>(2, 0);
    state.ResumeTiming();
    const auto t2 = Clock::now();
    for (int i = 0; i < kMinuteFrames; ++i) empty->engine.frame(HeadlessGame::kFrame);
    const auto t3 = Clock::now();
    state.PauseTiming();
    empty.reset();
    state.ResumeTiming();
    subject += t1 - t0;
    baseline += t3 - t2;
  }
  report(state, subject, baseline);
  state.counters["kills_per_minute"] = static_cast<double>(kills) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayMinute)->Arg(2)->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace bolt::bench
