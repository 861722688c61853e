// 50 effect copies of a special move alive at once, overlapping in time and space, each with
// its trigger and hit volume and particles: the hero presses the twin shot every 0.16 s and
// each press's two copies live 4 s, so the pool both hands out and takes back copies all the
// time. Against a world of 50 plain objects in the same run. Besides the time, it counts the
// heap allocations of the steady frames (removals happen there) and of the presses (spawns):
// a warm pool should make neither allocate copies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "combat/attacks.h"
#include "combat/register_combat.h"
#include "combat/status.h"
#include "flow/register_flow.h"
#include "platform/anim/register_anim.h"
#include "platform/audio/register_audio.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/render/register_render.h"
#include "platform/render/render_world.h"
#include "platform/ui/register_ui.h"

namespace {
long gAllocations = 0;
bool gCounting = false;
}  // namespace

void* operator new(std::size_t n) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace bolt::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kPressEvery = 0.16;  // 4 s lives / 0.16 s = 25 presses of 2 copies alive
constexpr int kFramesPerSide = 60;

struct World {
  Engine engine;
  combat::Attacks* attacks = nullptr;
  double nextPress = 0;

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
    render::RenderWorld::install(engine);
    (void)std::make_shared<data::SceneLibrary>(BOLT_CONTENT_DIR)->install(engine);
  }

  void withMoves() {
    Object* hero = engine.create("Hero");
    hero->setTag("Player");
    hero->add<combat::StatusC>();
    for (const char* tag : {"Shoot", "Shoot5"}) {
      Object* m = engine.create(tag, hero);
      m->setTag(tag);
      m->setLocalPosition({tag[5] ? 0.45f : -0.45f, 1.2f, 1.1f});
    }
    attacks = static_cast<combat::Attacks*>(engine.create("Attacks")->add(
        Registry::get().of<combat::Attacks>(), [&](Component& c) {
          auto& a = static_cast<combat::Attacks&>(c);
          a.Players = {hero->ref()};
          a.robot_atk.path = "template:AttackTwinShot";
        }));
    engine.frame(kFrame);
  }
  void withPlainObjects(int n) {
    for (int i = 0; i < n; ++i) engine.create("Plain")->setPosition({0.1f * float(i), 1, 1});
    engine.frame(kFrame);
  }

  /// One frame; the presses due by now happen first, their allocations counted apart.
  void frame(long& pressAllocations, long& frameAllocations) {
    if (attacks && engine.time().time >= nextPress) {
      nextPress += kPressEvery;
      const long before = gAllocations;
      gCounting = true;
      attacks->Robot_shoot();
      gCounting = false;
      pressAllocations += gAllocations - before;
    }
    const long before = gAllocations;
    gCounting = true;
    engine.frame(kFrame);
    gCounting = false;
    frameAllocations += gAllocations - before;
  }
};

void BM_OverlappingEffects(benchmark::State& state) {
  // References resolve against the newest engine alive: the plain world is made first and
  // timed after the effects' world is gone, for as many frames.
  auto plain = std::make_unique<World>();
  plain->withPlainObjects(50);
  auto moves = std::make_unique<World>();
  moves->withMoves();
  long ignored = 0, ignoredToo = 0;
  // Warm: the pool fills to its steady size and every list reaches its capacity.
  for (int i = 0; i < 600; ++i) moves->frame(ignored, ignoredToo);

  using Clock = std::chrono::steady_clock;
  Clock::duration subject{}, baseline{};
  long pressAllocations = 0, frameAllocations = 0, presses = 0;
  int fewest = 1 << 30;
  for (auto _ : state) {
    const double pressedBefore = moves->nextPress;
    const auto t0 = Clock::now();
    for (int i = 0; i < kFramesPerSide; ++i) moves->frame(pressAllocations, frameAllocations);
    subject += Clock::now() - t0;
    presses += static_cast<long>((moves->nextPress - pressedBefore) / kPressEvery + 0.5);
    fewest = std::min(fewest, moves->attacks->liveEffects());
  }
  moves.reset();
  for (auto i = state.iterations(); i > 0; --i) {
    const auto t0 = Clock::now();
    for (int f = 0; f < kFramesPerSide; ++f) plain->frame(ignored, ignoredToo);
    baseline += Clock::now() - t0;
  }
  const double frames = static_cast<double>(state.iterations()) * kFramesPerSide;
  auto msPerFrame = [&](Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()) / frames / 1e6;
  };
  state.counters["ms_per_frame"] = msPerFrame(subject);
  state.counters["baseline_ms_per_frame"] = msPerFrame(baseline);
  state.counters["ratio"] = msPerFrame(subject) / msPerFrame(baseline);
  state.counters["fewest_live"] = fewest;
  state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / frames;
  state.counters["allocs_per_press"] = presses ? static_cast<double>(pressAllocations) / static_cast<double>(presses) : 0;
}
BENCHMARK(BM_OverlappingEffects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bolt::bench
