// What a hostile sound definition costs now that its layer count is capped: refusing a file of
// 20,000 layers against loading the game's own coin sound (read, parse, synthesise), run
// interleaved. Before the cap the hostile file took minutes to synthesise.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/core/bench_compare.h"
#include "platform/audio/clip_library.h"

namespace {

namespace fs = std::filesystem;

void HostileSoundRefusedAgainstARealLoad(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("bolt_caps_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string layers = R"({"layers": [)";
  for (int i = 0; i < 20'000; ++i) layers += std::string(i ? "," : "") + R"({"wave": "noise", "duration": 1})";
  std::ofstream(dir / "hostile.json") << layers << "]}";
  const fs::path coin = fs::path(BOLT_CONTENT_DIR) / "sounds/coin.json";
  bool refused = true, loaded = true;
  bolt::bench::compare(
      state, 1,
      [&] { refused = refused && !bolt::audio::loadSoundFile(dir / "hostile.json", "sounds/hostile.json"); },
      [&] { loaded = loaded && bolt::audio::loadSoundFile(coin, "sounds/coin.json").ok(); });
  if (!refused || !loaded) state.SkipWithError("the hostile file loaded or the real one failed");
  fs::remove_all(dir);
}
BENCHMARK(HostileSoundRefusedAgainstARealLoad)->Unit(benchmark::kMillisecond);

}  // namespace
