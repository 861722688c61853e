// 200 enemies around a hero that walks a circle: their AI decisions, hit volumes and status
// work per frame, against the same 200 objects (sheets, colliders, agents, volumes) whose AI is
// swapped for a trivial update, in the same engine and the same iterations. No navmesh is
// installed, so the crowd's own update (bench_nav) is in neither side; agents hold their places
// and the rings keep a steady mix of enemies idling, chasing, turning and striking.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/kits/crowd_hero.h"
#include "combat/register_combat.h"
#include "combat/status.h"
#include "platform/anim/register_anim.h"
#include "platform/core/engine.h"
#include "platform/kits/combat/enemy_ai.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/register_render.h"
#include "platform/render/render_world.h"

namespace bolt::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames per side and iteration: long enough that swings, cooldowns and popups cycle.
constexpr int kFramesPerSide = 30;

/// What the enemies run instead of their AI on the baseline side.
class Trivial : public Component {
 public:
  long ticks = 0;
  void update() override { ++ticks; }
};

struct Arena {
  Engine engine;
  Object* hero = nullptr;
  combat::StatusC* heroSheet = nullptr;
  std::vector<Component*> ai, trivial;
  double angle = 0;

  explicit Arena(int enemies) {
    engine.log().echo = false;
    physics::registerPhysicsTypes();
    nav::registerNavTypes();
    render::registerRenderTypes();
    anim::registerAnimTypes();
    kits::combat::registerCombatKitTypes();
    combat::registerCombatTypes();
    Registry::get().type<Trivial>("BenchTrivial");  // a second registration is a no-op
    Registry::get().resetAllClassFields();
    physics::PhysicsWorld::install(engine);
    render::RenderWorld::install(engine);

    const CrowdHero made = makeCrowdHero(engine, 2);
    hero = made.object;
    heroSheet = made.sheet;

    // Rings from inside the reach out past the detect radius.
    for (int i = 0; i < enemies; ++i) {
      const float radius = 1.2f + 13.0f * static_cast<float>(i % 20) / 19.0f;
      const float around = 2.39996f * static_cast<float>(i);
      Object* o = engine.create("Grunt");
      o->setTag("Enemy");
      o->setPosition({radius * std::cos(around), 0, radius * std::sin(around)});
      o->add(Registry::get().of<combat::StatusC>(), [](Component& c) {
        auto& s = static_cast<combat::StatusC&>(c);
        s.atk = 14;
        s.maxHealth = s.totalMaxHealth = s.health = 60;
      });
      auto* capsule = o->add<physics::CapsuleCollider>();
      capsule->center = Vec3(0, 1, 0);
      auto* body = o->add<physics::Rigidbody>();
      body->isKinematic = true;
      body->useGravity = false;
      o->add<nav::NavAgent>();
      Object* claw = engine.create("Claw", o);
      claw->setLocalPosition({0, 1, 1.1f});
      auto* box = claw->add<physics::BoxCollider>();
      box->isTrigger = true;
      box->size = {1.4f, 1.4f, 1.6f};
      claw->add<kits::combat::HitVolume>()->shooterTag = "Enemy";
      auto* enemy = o->add<kits::combat::EnemyAI>();
      enemy->attackVolume = claw->ref();
      enemy->attackRange = 1.8f;
      enemy->attackCooldown = 1.6f;
      ai.push_back(enemy);
      Component* t = o->add<Trivial>();
      t->setEnabled(false);
      trivial.push_back(t);
    }
    engine.frame(kFrame);  // the starts run; the timed frames are steady ones
  }

  void useAi(bool on) {
    for (Component* c : ai) c->setEnabled(on);
    for (Component* c : trivial) c->setEnabled(!on);
  }
  /// One frame with the hero a step further round its circle (the same walk on both sides).
  void frame() {
    angle += 0.6 * kFrame;
    hero->setPosition({2.0f * static_cast<float>(std::cos(angle)), 0, 2.0f * static_cast<float>(std::sin(angle))});
    engine.frame(kFrame);
  }
};

void BM_EnemyCrowd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Arena arena(n);
  using Clock = std::chrono::steady_clock;
  Clock::duration subject{}, baseline{};
  const int healthBefore = arena.heroSheet->health;
  for (auto _ : state) {
    arena.useAi(true);
    const auto t0 = Clock::now();
    for (int i = 0; i < kFramesPerSide; ++i) arena.frame();
    const auto t1 = Clock::now();
    arena.useAi(false);
    const auto t2 = Clock::now();
    for (int i = 0; i < kFramesPerSide; ++i) arena.frame();
    const auto t3 = Clock::now();
    subject += t1 - t0;
    baseline += t3 - t2;
  }
  const double frames = static_cast<double>(state.iterations()) * kFramesPerSide;
  auto msPerFrame = [&](Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()) / frames / 1e6;
  };
  const double s = msPerFrame(subject), b = msPerFrame(baseline);
  int swings = 0;
  for (Component* c : arena.ai) swings += static_cast<kits::combat::EnemyAI*>(c)->attacks();
  state.counters["frame_ms"] = s;
  state.counters["baseline_frame_ms"] = b;
  state.counters["ai_ms_per_frame"] = s - b;  // the goal: under 0.5
  state.counters["ratio"] = s / b;
  state.counters["swings_per_frame"] = swings / frames;
  state.counters["damage_per_frame"] = (healthBefore - arena.heroSheet->health) / frames;
}
BENCHMARK(BM_EnemyCrowd)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bolt::bench
