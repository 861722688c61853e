// Scene changes of the scene chain headless, from the load request to the end of the new
// scene's first frame, each against a change to the small Sample scene in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/flow/headless_game.h"

namespace bolt::bench {
namespace {

using Clock = std::chrono::steady_clock;

const char* const kScenes[] = {"MainMenuLoading", "MainMenu", "InappLoading", "InappScene", "LevelManagerLoading",
                               "StorytoLevelManagerLoading", "LevelManager", "GameLoading", "Main_Scene"};

/// A change as a button makes it: the request during a frame, the load at that frame's end,
/// then the new scene's first frame (its starts, update and draw).
double changeMs(HeadlessGame& game, const char* scene) {
  const auto t0 = Clock::now();
  game.engine.scenes().load(scene);
  game.engine.frame(HeadlessGame::kFrame);
  game.engine.frame(HeadlessGame::kFrame);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_SceneChange(benchmark::State& state) {
  const char* scene = kScenes[state.range(0)];
  state.SetLabel(scene);
  auto game = std::make_unique<HeadlessGame>(1, 0);
  if (!game->load("Sample")) {
    state.SkipWithError("the content did not load");
    return;
  }
  double subject = 0, baseline = 0, worst = 0;
  for (auto _ : state) {
    const double ms = changeMs(*game, scene);
    subject += ms;
    worst = ms > worst ? ms : worst;
    baseline += changeMs(*game, "Sample");
    if (game->engine.scenes().currentName() != "Sample") {
      state.SkipWithError("the change back to Sample did not happen");
      return;
    }
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["ms"] = subject / n;
  state.counters["worst_ms"] = worst;
  state.counters["baseline_ms"] = baseline / n;
  state.counters["ratio"] = subject / baseline;
}
BENCHMARK(BM_SceneChange)->DenseRange(0, static_cast<int>(std::size(kScenes)) - 1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace bolt::bench
