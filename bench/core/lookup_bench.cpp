// Tag lookups among many objects: the index against a scan of every object.
#include <memory>
#include <string>
#include <vector>

#include "bench/core/bench_compare.h"
#include "platform/core/engine.h"

namespace bolt::bench {
namespace {

constexpr int kTagged = 10;

/// `n` objects under a thousand tags, ten of them tagged "Target" (two kept in the persistent
/// scene, as a player would be), spread evenly through creation order.
struct World {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<Object*> all;

  explicit World(int n) {
    engine->log().echo = false;
    const int every = n / kTagged;
    for (int i = 0; i < n; ++i) {
      Object* o = engine->create("object");
      o->setTag(i % every == every / 2 ? "Target" : "Tag" + std::to_string(i % 1000));
      all.push_back(o);
    }
    std::vector<Object*> targets = engine->findAllWithTag("Target");
    engine->keepAlive(targets.at(0));
    engine->keepAlive(targets.at(5));
  }

  [[gnu::noinline]] std::vector<Object*> scan(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* o : all)
      if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o);
    return out;
  }
};

// Lookups run in batches: one scan of every object between single lookups would evict the
// index from the caches each time, and that is the scan's cost, not the lookup's.
constexpr int kBatch = 1000;

void BM_FindAllWithTag(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  if (w.engine->findAllWithTag("Target").size() != kTagged) state.SkipWithError("wrong number found");
  compare(
      state, kBatch,
      [&] {
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(w.engine->findAllWithTag("Target"));
      },
      1, [&] { benchmark::DoNotOptimize(w.scan("Target")); });
}
BENCHMARK(BM_FindAllWithTag)->Arg(100000);

void BM_FindWithTag(benchmark::State& state) {
  World w(static_cast<int>(state.range(0)));
  compare(
      state, kBatch,
      [&] {
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(w.engine->findWithTag("Target"));
      },
      1, [&] { benchmark::DoNotOptimize(w.scan("Target")); });
}
BENCHMARK(BM_FindWithTag)->Arg(100000);

}  // namespace
}  // namespace bolt::bench
