// OnDamage against the bare arithmetic of the reduction: the sheet's own cost per hit (the
// refusal checks, the element look-up, the health write and the answer text) must stay under
// 100 ns, so a frame with hundreds of hits spends well under a tenth of a millisecond on them.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/core/bench_compare.h"
#include "combat/register_combat.h"
#include "combat/status.h"
#include "flow/register_flow.h"
#include "platform/core/engine.h"

namespace {

constexpr int kHits = 1000;

void BM_OnDamage(benchmark::State& state) {
  using bolt::combat::StatusC;
  bolt::combat::registerCombatTypes();
  bolt::flow::registerFlowTypes();
  bolt::Engine engine;
  engine.log().echo = false;
  StatusC* s = engine.create("Target")->add<StatusC>();
  s->def = 20;
  s->elementEffective[3].effective = 150;
  const bool magic = state.range(0) != 0;
  engine.frame(0.02f);

  size_t answers = 0;
  bolt::bench::compare(
      state, kHits,
      [&] {
        s->health = 1 << 30;  // never falls: the hit path, not the defeat
        for (int i = 0; i < kHits; ++i) {
          std::string a = magic ? s->OnMagicDamage(120 + (i & 63), i % 5) : s->OnDamage(120 + (i & 63), i % 5);
          answers += a.size();
        }
      },
      [&] {
        // The reduction itself, with the same inputs and the same answer text.
        int health = 1 << 30;
        for (int i = 0; i < kHits; ++i) {
          const int64_t scaled =
              int64_t{120 + (i & 63) - s->def} * s->elementEffective[static_cast<size_t>(i % 5)].effective;
          const int damage = scaled >= 100 ? static_cast<int>(scaled / 100) : 1;
          health -= damage;
          std::string a = std::to_string(damage);
          answers += a.size();
        }
        benchmark::DoNotOptimize(health);
      });
  benchmark::DoNotOptimize(answers);
}
BENCHMARK(BM_OnDamage)->Arg(0)->Arg(1)->ArgName("magic");

}  // namespace
