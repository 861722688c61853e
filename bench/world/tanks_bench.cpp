// 200 patrolling tanks against 200 plain crowd agents sent round the same markers: a whole
// headless frame each (fixed steps, crowd, object writes) on a flat 200 x 200 level.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/colliders.h"
#include "platform/physics/register_physics.h"
#include "world/register_world.h"
#include "world/tank_enemy.h"

namespace bolt::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPoints = 16;
constexpr int kWarmFrames = 60;

benchmark::Counter perAgentMicros(const benchmark::State& state) {
  return benchmark::Counter(static_cast<double>(state.range(0)) * 1e-6,
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct Level {
  Engine engine;
  std::vector<Vec3> points;

  Level() {
    engine.log().echo = false;
    physics::registerPhysicsTypes();
    nav::registerNavTypes();
    nav::NavWorld::install(engine);
    Object* root = engine.create("Level");
    Object* floor = engine.create("Floor", root);
    floor->setPosition({0, -0.5f, 0});
    floor->add<physics::BoxCollider>()->size = {200, 1, 200};
    root->add<nav::NavSurface>();
    for (int i = 0; i < kPoints; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / kPoints;
      points.push_back({80 * std::cos(a), 0, 80 * std::sin(a)});
    }
  }
  Vec3 startOf(int i) const { return {static_cast<float>(i % 20) * 4 - 40, 0, static_cast<float>(i / 20) * 4 - 20}; }
};

void BM_TankPatrol(benchmark::State& state) {
  world::registerWorldTypes();
  Level level;
  for (int i = 0; i < kPoints; ++i) {
    Object* p = level.engine.create("PathPoint" + std::to_string(i));
    p->setTag("PathPoint");
    p->setPosition(level.points[static_cast<size_t>(i)]);
  }
  for (int i = 0; i < state.range(0); ++i) {
    Object* o = level.engine.create("Tank");
    o->setPosition(level.startOf(i));
    o->add<nav::NavAgent>();
    o->add<world::TankEnemy>()->speed = 6;
  }
  for (int f = 0; f < kWarmFrames; ++f) level.engine.frame(kFrame);
  for (auto _ : state) level.engine.frame(kFrame);
  state.counters["us_per_agent"] = perAgentMicros(state);
}

// The baseline, in its own engine (handles resolve against one engine at a time, so the two
// cannot interleave): the same agents drawing the same start markers and priorities from an
// equally seeded generator, sent on between frames by the same arrival rule. The ratio of the
// two is what the tank component costs over the crowd it walks on.
void BM_PlainAgents(benchmark::State& state) {
  Level level;
  Random draws;  // seeded as the engine's own, which the tanks draw from
  std::vector<nav::NavAgent*> agents;
  std::vector<int> selected;
  for (int i = 0; i < state.range(0); ++i) {
    Object* o = level.engine.create("Agent");
    o->setPosition(level.startOf(i));
    auto* a = o->add<nav::NavAgent>();
    selected.push_back(draws.range(0, kPoints));
    a->avoidancePriority = draws.range(1, 100);
    a->speed = 6;
    agents.push_back(a);
  }
  level.engine.frame(kFrame);
  for (size_t i = 0; i < agents.size(); ++i) agents[i]->setDestination(level.points[static_cast<size_t>(selected[i])]);
  auto frame = [&] {
    for (size_t i = 0; i < agents.size(); ++i) {
      if (agents[i]->remainingDistance > 1) continue;
      if (selected[i] < kPoints) agents[i]->setDestination(level.points[static_cast<size_t>(selected[i]++)]);
      else selected[i] = 0;
    }
    level.engine.frame(kFrame);
  };
  for (int f = 0; f < kWarmFrames; ++f) frame();
  for (auto _ : state) frame();
  state.counters["us_per_agent"] = perAgentMicros(state);
}

BENCHMARK(BM_PlainAgents)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TankPatrol)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bolt::bench
