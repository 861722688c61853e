// A mob on the hero: 500 foot soldiers (the level template's sheet, capsule, agent, AI and swing
// volume) around an immortal hero who strolls a small circle on a navmesh. The baseline is the
// same soldiers in the same engine, crowd and physics world before they notice the hero: they
// stand where they were placed. The chase is measured once the mob has reached the hero.
// Refs resolve against the engine made last, so the two sides cannot be two engines framed in
// turn; they are the two phases of one engine, in every repetition.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "bench/kits/crowd_hero.h"
#include "combat/register_combat.h"
#include "combat/status.h"
#include "platform/anim/register_anim.h"
#include "platform/core/engine.h"
#include "platform/kits/combat/enemy_ai.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/register_render.h"

namespace bolt::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kIdleFrames = 600;
// The chase is timed from when the last soldiers arrive (25 m at 3.4 m/s) for 20 s: the mob
// closing in, taking its places (or piling up) and fighting.
constexpr float kArriveSeconds = 6.0f;
constexpr int kChaseFrames = 1200;

void registerTypes() {
  physics::registerPhysicsTypes();
  nav::registerNavTypes();
  render::registerRenderTypes();
  anim::registerAnimTypes();
  kits::combat::registerCombatKitTypes();
  combat::registerCombatTypes();
}

/// One engine with a walkable floor, the hero and the soldiers.
struct Mob {
  Engine engine;
  physics::PhysicsWorld* physicsWorld = nullptr;
  Object* hero = nullptr;
  combat::StatusC* heroSheet = nullptr;
  std::vector<kits::combat::EnemyAI*> soldiers;
  double angle = 0;
  size_t pairs = 0;

  explicit Mob(int count) {
    engine.log().echo = false;
    physicsWorld = &physics::PhysicsWorld::install(engine);
    nav::NavWorld::install(engine);
    Object* level = engine.create("Level");
    Object* floor = engine.create("Floor", level);
    floor->setPosition({0, -0.5f, 0});
    floor->add<physics::BoxCollider>()->size = {90, 1, 90};
    level->add<nav::NavSurface>();

    const CrowdHero made = makeCrowdHero(engine, 3);
    hero = made.object;
    heroSheet = made.sheet;

    // A sunflower disc from 5 to 25 m around the hero.
    for (int i = 0; i < count; ++i) {
      const float radius = 5.0f + 20.0f * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
      const float around = 2.39996f * static_cast<float>(i);
      soldiers.push_back(soldier({radius * std::cos(around), 0, radius * std::sin(around)}));
    }
    notice(false);
    engine.frame(kFrame);  // the surface builds its mesh, the starts run
  }

  kits::combat::EnemyAI* soldier(Vec3 at) {
    Object* o = engine.create("FootSoldier");
    o->setTag("Enemy");
    o->setPosition(at);
    o->add(Registry::get().of<combat::StatusC>(), [](Component& c) {
      auto& s = static_cast<combat::StatusC&>(c);
      s.atk = 14;
      s.matk = 4;
      s.def = 3;
      s.mdef = 2;
      s.maxHealth = s.totalMaxHealth = s.health = 80;
    });
    auto* capsule = o->add<physics::CapsuleCollider>();
    capsule->center = Vec3(0, 1, 0);
    auto* body = o->add<physics::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* agent = o->add<nav::NavAgent>();
    agent->speed = 3.4f;
    agent->acceleration = 12;
    agent->angularSpeed = 360;
    Object* claw = engine.create("Claw", o);
    claw->setLocalPosition({0, 1, 1.1f});
    auto* box = claw->add<physics::BoxCollider>();
    box->isTrigger = true;
    box->size = {1.4f, 1.4f, 1.6f};
    auto* volume = claw->add<kits::combat::HitVolume>();
    volume->shooterTag = "Enemy";
    volume->minDamage = 4;
    volume->maxDamage = 9;
    volume->variance = 10;
    auto* ai = o->add<kits::combat::EnemyAI>();
    ai->attackVolume = claw->ref();
    ai->attackRange = 1.7f;
    ai->attackCooldown = 1.8f;
    ai->attackDelay = 0.35f;
    ai->attackActive = 0.2f;
    return ai;
  }

  /// The radii of level 14's later waves, or none at all (they stand where they are).
  void notice(bool on) {
    for (kits::combat::EnemyAI* s : soldiers) {
      s->detectRadius = on ? 40.0f : 0.0f;
      s->loseRadius = on ? 50.0f : 0.0f;
    }
  }

  /// One frame with the hero a step further round its stroll.
  void frame() {
    angle += 0.3 * kFrame;
    hero->setPosition({3.0f * static_cast<float>(std::cos(angle)), 0, 3.0f * static_cast<float>(std::sin(angle))});
    engine.frame(kFrame);
    pairs += physicsWorld->lastStep().touchingPairs;
  }
  /// The mean and the 95th percentile of this thread's processor time per frame over `frames`
  /// frames, in milliseconds: the machine is shared, and time the thread spends waiting for a
  /// core belongs to neither side.
  struct Timing {
    double mean = 0, p95 = 0;
  };
  Timing timed(int frames) {
    std::vector<double> each;
    double sum = 0;
    for (int i = 0; i < frames; ++i) {
      const double t0 = threadMilliseconds();
      frame();
      each.push_back(threadMilliseconds() - t0);
      sum += each.back();
    }
    std::sort(each.begin(), each.end());
    return {sum / frames, each[static_cast<size_t>(frames * 95 / 100)]};
  }
  static double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) frame();
  }

  int swings() const {
    int n = 0;
    for (const kits::combat::EnemyAI* s : soldiers) n += s->attacks();
    return n;
  }
  int within(float metres) const {
    int n = 0;
    const Vec3 h = hero->position();
    for (const kits::combat::EnemyAI* s : soldiers) {
      const Vec3 d = s->object().position() - h;
      n += d.x * d.x + d.z * d.z <= metres * metres;
    }
    return n;
  }
  /// The distance across the ground between the two soldiers closest to each other.
  float closestPair() const {
    float best = 1e9f;
    for (size_t i = 0; i < soldiers.size(); ++i)
      for (size_t j = i + 1; j < soldiers.size(); ++j) {
        const Vec3 d = soldiers[i]->object().position() - soldiers[j]->object().position();
        best = std::min(best, d.x * d.x + d.z * d.z);
      }
    return std::sqrt(best);
  }
};

void BM_ChaseCrowd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  registerTypes();
  for (auto _ : state) {
    Registry::get().resetAllClassFields();
    Mob mob(n);
    mob.run(1.0f);
    const Mob::Timing idle = mob.timed(kIdleFrames);
    mob.notice(true);
    mob.run(kArriveSeconds);
    const int healthBefore = mob.heroSheet->health;
    const int swingsBefore = mob.swings();
    mob.pairs = 0;
    const Mob::Timing chase = mob.timed(kChaseFrames);
    state.counters["frame_ms"] = chase.mean;  // the goal: under 5
    state.counters["p95_frame_ms"] = chase.p95;
    state.counters["idle_frame_ms"] = idle.mean;
    state.counters["ratio"] = chase.mean / idle.mean;  // the goal: at most 2
    state.counters["damage_per_frame"] = static_cast<double>(healthBefore - mob.heroSheet->health) / kChaseFrames;
    state.counters["swings_per_frame"] = static_cast<double>(mob.swings() - swingsBefore) / kChaseFrames;
    state.counters["touching_pairs"] = static_cast<double>(mob.pairs) / kChaseFrames;
    state.counters["within_3m"] = mob.within(3.0f);
    state.counters["closest_pair_m"] = mob.closestPair();
  }
}
BENCHMARK(BM_ChaseCrowd)->Arg(500)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace bolt::bench
