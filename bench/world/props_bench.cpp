// 300 moving props (spin, bob, drift) and 50 random patrols with spinning rotors in one level,
// against the same motions written as one plain loop over the same objects. Both halves of an
// iteration are a whole headless frame (crowd, object writes); between them the components are
// switched off and the loop takes over, outside the timed windows, so the ratio is what the
// components cost over the loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/colliders.h"
#include "platform/physics/register_physics.h"
#include "world/motion_components.h"
#include "world/patrol.h"
#include "world/register_world.h"

namespace bolt::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kProps = 300;
constexpr int kPatrols = 50;
constexpr int kWaypoints = 12;
constexpr int kWarmFrames = 60;

struct Level {
  // Declared first so that it is destroyed last: the raw pointers in the members below refer to
  // objects and components made through it.
  Engine engine;
  std::vector<Object*> waypoints;
  std::vector<Component*> components;
  // What the plain loop keeps for the same objects.
  std::vector<Object*> spinners, bobbers, drifters, rotors, walkers;
  std::vector<float> bobSpeed, bobWait;
  std::vector<Vec3> drift;
  std::vector<int> target;
  // The fixed seed repeats the loop's sequence of waypoint draws from run to run.
  Random draws{7};

  Level() {
    engine.log().echo = false;
    physics::registerPhysicsTypes();
    nav::registerNavTypes();
    world::registerWorldTypes();
    nav::NavWorld::install(engine);
    Object* root = engine.create("Level");
    Object* floor = engine.create("Floor", root);
    floor->setPosition({0, -0.5f, 0});
    // With the centre at y = -0.5 and a height of 1, the floor's top lies at -0.5 + 0.5 = 0, the
    // height at which waypoints and patrols are placed.
    floor->add<physics::BoxCollider>()->size = {200, 1, 200};
    root->add<nav::NavSurface>();
    for (int i = 0; i < kWaypoints; ++i) {
      // Spaces the waypoints evenly on a circle of radius 60, 30 degrees apart: i = 3 gives a
      // quarter turn, so about (0, 0, 60).
      const float a = 6.2831853f * static_cast<float>(i) / kWaypoints;
      Object* w = engine.create("W" + std::to_string(i));
      w->setPosition({60 * std::cos(a), 0, 60 * std::sin(a)});
      waypoints.push_back(w);
    }
    // The waypoints have to exist by now, because addPatrol copies a reference to each one into
    // its patrol.
    for (int i = 0; i < kProps; ++i) addProp(i);
    for (int i = 0; i < kPatrols; ++i) addPatrol(i);
  }
  void addProp(int i) {
    Object* o = engine.create("Prop" + std::to_string(i));
    // Rows of 20, 3 units apart: prop 47 is column 7, row 2, so x = 7 * 3 - 30 = -9 and z = 2 * 3
    // + 70 = 76.
    o->setPosition({static_cast<float>(i % 20) * 3 - 30, 2, static_cast<float>(i / 20) * 3 + 70});
    switch (i % 3) {
      case 0:
        components.push_back(o->add<world::RotateObjectC>());
        spinners.push_back(o);
        break;
      case 1:
        components.push_back(o->add<world::UpDownObjectC>());
        bobbers.push_back(o);
        // The bob arrays run parallel to bobbers, so each push here must match one object pushed
        // there.
        bobSpeed.push_back(5);
        bobWait.push_back(0);
        break;
      default: {
        auto* m = o->add<world::MoveObject>();
        m->MovementDirection = {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0, 0.5f}};
        components.push_back(m);
        drifters.push_back(o);
        drift.push_back({0.5f, 0, 0});
      }
    }
  }
  void addPatrol(int i) {
    Object* o = engine.create("Patrol" + std::to_string(i));
    o->setPosition({static_cast<float>(i % 10) * 4 - 20, 0, static_cast<float>(i / 10) * 4 - 10});
    o->add<nav::NavAgent>()->speed = 6;
    auto* p = o->add<world::Patrolligpoints>();
    for (Object* w : waypoints) p->waypoints.push_back(w->ref());
    p->speed = 6;
    p->StoppingDistance = 2;
    components.push_back(p);
    // A child of the patrol, so it travels with the walker while its own local rotation spins.
    Object* rotor = engine.create("Rotor", o);
    components.push_back(rotor->add<world::vRotateObject>());
    rotors.push_back(rotor);
    walkers.push_back(o);
    target.push_back(0);
  }
  void useComponents(bool on) {
    // The list holds just the motion components. The NavAgents are not in it and stay on in both
    // halves, so the crowd is paid for on each side of the ratio.
    for (Component* c : components) c->setEnabled(on);
  }
  static void spin(Object* o, Vec3 degrees) { o->setLocalRotation(o->localRotation() * eulerDegrees(degrees)); }
  /// The same rules as the components, as one loop.
  void plainMotions() {
    const float dt = engine.time().deltaTime();
    for (Object* o : spinners) spin(o, Vec3(0, 5, 0) * dt);
    for (size_t i = 0; i < bobbers.size(); ++i) {
      // Moves along the object's own up axis, at 5 / 60 = 0.083 units a frame. bobWait gathers
      // about one second of dt, then the sign of the speed flips and the wait restarts.
      bobbers[i]->translate(bobbers[i]->rotation() * Vec3(0, bobSpeed[i] * dt, 0));
      if (bobWait[i] >= 1) {
        bobSpeed[i] = -bobSpeed[i];
        bobWait[i] = 0;
      } else {
        bobWait[i] += dt;
      }
    }
    for (size_t i = 0; i < drifters.size(); ++i) drifters[i]->translate(drifters[i]->rotation() * (drift[i] * dt));
    for (Object* r : rotors) spin(r, Vec3(0, 360, 0) * dt);
    for (size_t i = 0; i < walkers.size(); ++i) {
      Object* w = waypoints[static_cast<size_t>(target[i])];
      // A walker gets a new destination only within 2 units of its target; until then its agent
      // keeps the course it already has. The draw may repeat the current waypoint, in which case
      // the next pass simply draws again.
      if (length(w->position() - walkers[i]->position()) >= 2) continue;
      target[i] = draws.range(0, kWaypoints);
      auto* agent = walkers[i]->get<nav::NavAgent>();
      agent->setDestination(waypoints[static_cast<size_t>(target[i])]->position());
      agent->speed = 6;
    }
  }
};

void BM_PropsAndPatrols(benchmark::State& state) {
  Level level;
  // 60 frames of 1/60 s let one simulated second pass before anything is timed.
  for (int f = 0; f < kWarmFrames; ++f) level.engine.frame(kFrame);
  using Clock = std::chrono::steady_clock;
  // Summed by hand because the library's own time for an iteration spans both halves and the
  // switching between them.
  Clock::duration subject{}, baseline{};
  for (auto _ : state) {
    level.useComponents(true);
    const auto t0 = Clock::now();
    level.engine.frame(kFrame);
    const auto t1 = Clock::now();
    level.useComponents(false);
    const auto t2 = Clock::now();
    level.plainMotions();
    level.engine.frame(kFrame);
    const auto t3 = Clock::now();
    subject += t1 - t0;
    baseline += t3 - t2;
  }
  auto micros = [&](Clock::duration d) {
    // Nanoseconds to microseconds, averaged over the iterations: 3,000,000 ns in 10 iterations is
    // 300 us a frame.
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()) * 1e-3 /
           static_cast<double>(state.iterations());
  };
  state.counters["us_per_frame"] = micros(subject);
  state.counters["baseline_us_per_frame"] = micros(baseline);
  state.counters["ratio"] = micros(subject) / micros(baseline);
}

// The unit applies to the library's own time column; the counters stay in microseconds.
BENCHMARK(BM_PropsAndPatrols)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bolt::bench
