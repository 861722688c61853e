// 200 drones flying square patrols (lift, steering forces, attitude, four spinning rotors each)
// against 200 plain awake rigid bodies with the same shape, in the same engine and the same
// iterations: each side is switched on in turn and run for the same frames, so the figure is
// what the flight layer adds over Bullet stepping the bodies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/kits/drone/drone_controller.h"
#include "platform/kits/drone/register_drone_kit.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"

namespace bolt::bench {
namespace {

constexpr float kFrame = 0.02f;  // one physics step a frame
constexpr int kFramesPerSide = 25;
constexpr int kBodies = 200;

struct Fleet {
  Engine engine;
  Object* drones = nullptr;
  Object* plain = nullptr;

  Fleet() {
    engine.log().echo = false;
    physics::registerPhysicsTypes();
    kits::drone::registerDroneKitTypes();
    physics::PhysicsWorld::install(engine);
    drones = engine.create("Drones");
    plain = engine.create("Plain");
    for (int i = 0; i < kBodies; ++i) {
      // A grid wide enough that no two patrols meet.
      const Vec3 at(static_cast<float>(i % 20) * 12.0f, 6, static_cast<float>(i / 20) * 12.0f);
      addDrone(at);
      addBody(at + Vec3(0, 40, 0));
    }
    plain->setActive(false);
    engine.frame(kFrame);
  }
  physics::Rigidbody* body(Object* o, bool gravity) {
    o->add<physics::SphereCollider>()->radius = 0.6f;
    auto* b = o->add<physics::Rigidbody>();
    b->mass = 2;
    b->freezeRotation = true;
    b->canSleep = false;
    b->useGravity = gravity;
    return b;
  }
  void addDrone(Vec3 at) {
    Object* o = engine.create("Drone", drones);
    o->setPosition(at);
    body(o, true);
    std::vector<ObjectRef> rotors;
    for (int r = 0; r < 4; ++r) rotors.push_back(engine.create("Rotor", o)->ref());
    auto* d = o->add<kits::drone::DroneController>();
    d->hoverHeight = 6;
    d->rotors = rotors;
    d->path = {{0, 0, 0}, {8, 0, 0}, {8, 0, 8}, {0, 0, 8}};
  }
  void addBody(Vec3 at) {
    Object* o = engine.create("Body", plain);
    o->setPosition(at);
    body(o, false);
  }
  std::chrono::steady_clock::duration run(Object* on, Object* off) {
    off->setActive(false);
    on->setActive(true);
    engine.frame(kFrame);  // the rebuild after the switch is not part of either side
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerSide; ++i) engine.frame(kFrame);
    return std::chrono::steady_clock::now() - t0;
  }
};

void BM_DronePatrolFrame(benchmark::State& state) {
  Fleet fleet;
  std::chrono::steady_clock::duration droneTime{}, plainTime{};
  for (auto _ : state) {
    droneTime += fleet.run(fleet.drones, fleet.plain);
    plainTime += fleet.run(fleet.plain, fleet.drones);
  }
  auto perBodyFrame = [&](std::chrono::steady_clock::duration d) {
    const double ns = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
    return ns / (static_cast<double>(state.iterations()) * kFramesPerSide * kBodies);
  };
  const double drone = perBodyFrame(droneTime), plain = perBodyFrame(plainTime);
  state.counters["ns_per_item"] = drone;
  state.counters["baseline_ns_per_item"] = plain;
  state.counters["ratio"] = drone / plain;
}
BENCHMARK(BM_DronePatrolFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bolt::bench
