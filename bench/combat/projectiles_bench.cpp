// 500 of the hero's bullets in flight down a corridor of enemies, each a kinematic body with a
// trigger, a hit volume and the straight-shot mover: every frame they move, strike the
// enemies they pass and end on the wall at the far end, where as many new ones start. Against
// 500 kinematic bodies with the same trigger moved by a plain loop through the same corridor,
// wrapping at the wall, interleaved with them in every iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

#include "combat/bullets.h"
#include "combat/register_combat.h"
#include "combat/status.h"
#include "flow/register_flow.h"
#include "platform/anim/register_anim.h"
#include "platform/audio/register_audio.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/register_render.h"
#include "platform/ui/register_ui.h"

namespace bolt::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kProjectiles = 500;
constexpr int kEnemies = 40;
constexpr int kLanes = 25;
constexpr float kSpeed = 20;
constexpr float kStartX = -20;
constexpr float kWallX = 20;
constexpr int kFramesPerSide = 60;

// Where projectile i starts: its lane, spread along the corridor so they reach the wall in turn.
Vec3 startOf(int i, bool spread) {
  const float lane = static_cast<float>(i % kLanes) * 1.2f;
  const float along = spread ? static_cast<float>(i / kLanes) * (kWallX - kStartX) / (kProjectiles / kLanes) : 0;
  return {kStartX + along, 1, lane};
}

struct World {
  Engine engine;
  Object* prototype = nullptr;
  // Nearest the wall first: they all fly at the same speed, so they end in this order.
  std::deque<ObjectRef> flying;
  int nextLane = 0;

  World() {
    engine.log().echo = false;
    physics::registerPhysicsTypes();
    render::registerRenderTypes();
    anim::registerAnimTypes();
    audio::registerAudioTypes();
    ui::registerUiTypes();
    kits::combat::registerCombatKitTypes();
    combat::registerCombatTypes();
    flow::registerFlowTypes();
    Registry::get().resetAllClassFields();
    physics::PhysicsWorld::install(engine);
    corridor();
  }

  static void trigger(Object& o, float radius) {
    o.add<physics::SphereCollider>()->radius = radius;
    o.get<physics::SphereCollider>()->isTrigger = true;
    o.add<physics::Rigidbody>()->isKinematic = true;
    o.get<physics::Rigidbody>()->useGravity = false;
  }

  void corridor() {
    Object* wall = engine.create("Wall");
    wall->setTag("Wall");
    wall->setPosition({kWallX + 0.5f, 1, kLanes * 0.6f});
    wall->add<physics::BoxCollider>()->size = Vec3(1, 4, kLanes * 1.2f + 2);
    for (int i = 0; i < kEnemies; ++i) {
      Object* e = engine.create("Enemy");
      e->setTag("Enemy");
      e->setPosition({kStartX + 5 + static_cast<float>(i % 8) * 4, 0, static_cast<float>(i / 8) * 6});
      e->add<physics::BoxCollider>()->size = Vec3(1, 2, 1);
      e->add<physics::Rigidbody>()->isKinematic = true;
      e->add<combat::StatusC>()->immortal = true;
    }
  }

  void withBullets() {
    prototype = engine.create("BulletPrototype");
    trigger(*prototype, 0.3f);
    auto* volume = prototype->add<kits::combat::HitVolume>();
    volume->singleHit = true;
    volume->showPopup = false;
    volume->totalDamage = 10;
    prototype->add<combat::BulletShotC>()->duration = 1e6f;
    prototype->setActive(false);
    for (int i = kProjectiles - 1; i >= 0; --i) flying.push_back(fire(startOf(i, true)));
    engine.frame(kFrame);
  }

  ObjectRef fire(Vec3 at) {
    Object* b = engine.instantiate(*prototype, at, eulerDegrees(Vec3(0, 90, 0)));
    b->setActive(true);
    return b->ref();
  }

  // The ones the wall ended start again at the near end. Only the front of the queue can have
  // ended, so the frame does not pay for a look at all 500.
  void refill() {
    while (!flying.empty()) {
      const Object* o = flying.front().get();
      if (o && !o->pendingRemoval()) break;
      flying.pop_front();
      flying.push_back(fire(startOf(nextLane++, false)));
    }
  }

  // The plain bodies are never removed, so they are held by pointer: a reference would resolve
  // against the newest engine, which is the bullets' one.
  std::vector<Object*> plain;

  void withPlainBodies() {
    for (int i = 0; i < kProjectiles; ++i) {
      Object* o = engine.create("Plain");
      o->setPosition(startOf(i, true));
      trigger(*o, 0.3f);
      plain.push_back(o);
    }
    engine.frame(kFrame);
  }

  void movePlainBodies() {
    for (Object* o : plain) {
      Vec3 p = o->position() + Vec3(kSpeed * kFrame, 0, 0);
      if (p.x > kWallX) p.x = kStartX;
      o->setPosition(p);
    }
  }
};

void BM_ProjectilesInFlight(benchmark::State& state) {
  // References resolve against the newest engine alive, so the bullets' world is made last.
  // Once built, the plain world makes, removes and starts nothing, and none of its components
  // resolves a reference, so its frames can run between the bullets' ones.
  auto plain = std::make_unique<World>();
  plain->withPlainBodies();
  auto bullets = std::make_unique<World>();
  bullets->withBullets();
  for (int i = 0; i < 120; ++i) {
    bullets->refill();
    bullets->engine.frame(kFrame);
    plain->movePlainBodies();
    plain->engine.frame(kFrame);
  }

  using Clock = std::chrono::steady_clock;
  Clock::duration subject{}, baseline{};
  long ended = 0;
  auto flyBullets = [&] {
    const int before = bullets->nextLane;
    const auto t0 = Clock::now();
    for (int i = 0; i < kFramesPerSide; ++i) {
      bullets->refill();
      bullets->engine.frame(kFrame);
    }
    subject += Clock::now() - t0;
    ended += bullets->nextLane - before;
  };
  auto movePlain = [&] {
    const auto t0 = Clock::now();
    for (int i = 0; i < kFramesPerSide; ++i) {
      plain->movePlainBodies();
      plain->engine.frame(kFrame);
    }
    baseline += Clock::now() - t0;
  };
  // Each side goes first in every other iteration, so neither always finds the caches warm
  // from its own last frames.
  bool bulletsFirst = true;
  for (auto _ : state) {
    if (bulletsFirst) {
      flyBullets();
      movePlain();
    } else {
      movePlain();
      flyBullets();
    }
    bulletsFirst = !bulletsFirst;
  }
  // Every one that ended was replaced at once: as many in flight at the end as at the start.
  long inFlight = 0;
  for (const ObjectRef& b : bullets->flying)
    if (const Object* o = b.get(); o && !o->pendingRemoval()) ++inFlight;
  state.counters["in_flight"] = static_cast<double>(inFlight);
  bullets.reset();
  const double frames = static_cast<double>(state.iterations()) * kFramesPerSide;
  auto msPerFrame = [&](Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()) / frames / 1e6;
  };
  state.counters["ms_per_frame"] = msPerFrame(subject);
  state.counters["baseline_ms_per_frame"] = msPerFrame(baseline);
  state.counters["ratio"] = msPerFrame(subject) / msPerFrame(baseline);
  state.counters["walls_per_frame"] = static_cast<double>(ended) / frames;
}
BENCHMARK(BM_ProjectilesInFlight)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bolt::bench
