// A crowd of missiles choosing their nearest target every physics step: the scan as the
// missiles run it against a bare loop over the same positions, and the target grid against
// that scan. 2,000 missiles among 2,000 targets spread over a 400 x 400 town.
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "bench/core/bench_compare.h"
#include "flow/register_flow.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "world/missile_script.h"
#include "world/register_world.h"
#include "world/target_index.h"

namespace {

using namespace bolt;

constexpr int kMissiles = 2000;
constexpr int kTargets = 2000;
constexpr float kHalfTown = 200.0f;
constexpr float kBandMin = 0.0f;

struct Crowd {
  Crowd() {
    flow::registerFlowTypes();
    world::registerWorldTypes();
    engine.log().echo = false;
    Random& r = engine.random();
    auto somewhere = [&] { return Vec3(r.range(-kHalfTown, kHalfTown), r.range(0.0f, 30.0f), r.range(-kHalfTown, kHalfTown)); };
    for (int k = 0; k < kTargets; ++k) {
      Object* t = engine.create("Target");
      t->setTag("Enemy");
      t->setPosition(somewhere());
      targetPositions.push_back(t->position());
    }
    for (int k = 0; k < kMissiles; ++k) {
      Object* m = engine.create("Missile");
      m->setPosition(somewhere());
      missiles.push_back(m->add<world::MissileScript>());
      missilePositions.push_back(m->position());
    }
  }
  Engine engine;
  std::vector<world::MissileScript*> missiles;
  std::vector<Vec3> targetPositions, missilePositions;
};

Crowd& crowd() {
  static Crowd c;
  return c;
}

void scanAll(Crowd& c, float bandMax) {
  for (world::MissileScript* m : c.missiles) m->TargetNearestEnemy(kBandMin, bandMax);
  benchmark::DoNotOptimize(c.missiles.back()->SelectedTarget);
}

void BM_NearestScanPerPair(benchmark::State& state) {
  Crowd& c = crowd();
  // 1,000 takes in the whole town (every pair in the band), 100 the missiles' default band.
  const float bandMax = static_cast<float>(state.range(0));
  uint64_t picks = 0;
  bolt::bench::compare(
      state, double(kMissiles) * kTargets, [&] { scanAll(c, bandMax); },
      [&] {
        const float min2 = kBandMin * kBandMin, max2 = bandMax * bandMax;
        for (const Vec3& at : c.missilePositions) {
          float best = std::numeric_limits<float>::infinity();
          size_t pick = 0;
          for (size_t k = 0; k < c.targetPositions.size(); ++k) {
            const Vec3 d = c.targetPositions[k] - at;
            const float d2 = glm::dot(d, d);
            if (d2 >= min2 && d2 <= max2 && d2 < best) {
              best = d2;
              pick = k;
            }
          }
          picks += pick;
        }
        benchmark::DoNotOptimize(picks);
      });
}
BENCHMARK(BM_NearestScanPerPair)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond);


void BM_NearestIndexPerMissile(benchmark::State& state) {
  Crowd& c = crowd();
  // 1,000 takes in the whole town (every pair in the band), 100 the missiles' default band.
  const float bandMax = static_cast<float>(state.range(0));
  world::TargetIndex index;
  bolt::bench::compare(
      state, kMissiles,
      [&] {
        index.rebuild(c.engine, "Enemy");
        for (world::MissileScript* m : c.missiles) {
          Object* picked = index.nearest(m->object().position(), kBandMin, bandMax);
          if (picked) m->SelectedTarget = picked->ref();
        }
        benchmark::DoNotOptimize(c.missiles.back()->SelectedTarget);
      },
      [&] { scanAll(c, bandMax); });
}
BENCHMARK(BM_NearestIndexPerMissile)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
