// The heavy reference scene: 500 homing missiles hunting 200 moving "Enemy" targets, 500
// awake rigid bodies under 500 triggers, and 200 crowd agents walking the city, all in one
// headless engine. Its frame is set against what the libraries cost alone in the same
// iterations: bare Bullet stepping the same solids, bodies and triggers, a bare crowd with the
// same agents and errands, and the missiles' own step (their and their targets' fixed updates,
// clocked inside the frame: handles resolve against the newest engine, so a second engine for
// the missiles alone would send the scene's missiles after its objects). What the frame costs
// beyond that sum is the engine's own share.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/nav/city_level.h"
#include "flow/register_flow.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "world/missile_script.h"
#include "world/register_world.h"

namespace bolt::bench {
namespace {

constexpr float kFrame = Time::kFixedDelta;  // one physics step a frame
constexpr int kMissiles = 500, kBodies = 500, kTriggers = 500, kAgents = 200, kTargets = 200;
constexpr Vec3 kReach{5.0f, 10.0f, 5.0f};  // as NavAgent snaps destinations
constexpr float kArrived = 0.05f;
// The bodies and triggers stand on a deck high over the city, clear of the streets.
constexpr float kDeckTop = 100.0f;
constexpr float kPitch = 1.5f;

Vec3 bodyAt(int i) { return {(i % 25 - 12) * kPitch, kDeckTop + 0.3f, (i / 25 - 10) * kPitch}; }
Vec3 triggerAt(int i) { return {(i % 25 - 12) * kPitch + 0.75f, kDeckTop + 0.5f, (i / 25 - 10) * kPitch + 0.75f}; }

/// Walks its object round a circle of its own, so that the missiles' targets keep moving.
class Circler : public Component {
 public:
  static void reflect() { Registry::get().type<Circler>("BenchCircler"); }
  Vec3 centre{0};
  float radius = 10, phase = 0;
  void fixedUpdate() override {
    phase += 0.4f * engine().time().fixedDeltaTime;
    object().setPosition(centre + Vec3(radius * std::cos(phase), 0, radius * std::sin(phase)));
  }
};

/// Takes every trigger event, so that delivery reaches a real component.
class TriggerCount : public Component {
 public:
  static void reflect() { Registry::get().type<TriggerCount>("BenchTriggerCount"); }
  long events = 0;
  void onTriggerEnter(Component&) override { ++events; }
  void onTriggerStay(Component&) override { ++events; }
  void onTriggerExit(Component&) override { ++events; }
};

using Clock = std::chrono::steady_clock;

/// Clocks the fixed updates between two of these: one made before the targets, one after the
/// missiles (fixed updates run in creation order).
class StepClock : public Component {
 public:
  static void reflect() { Registry::get().type<StepClock>("BenchStepClock"); }
  Clock::time_point* started = nullptr;
  Clock::duration* total = nullptr;
  bool stops = false;
  void fixedUpdate() override {
    if (!started) return;
    if (stops) *total += Clock::now() - *started;
    else *started = Clock::now();
  }
};

void registerTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  flow::registerFlowTypes();
  world::registerWorldTypes();
  physics::registerPhysicsTypes();
  nav::registerNavTypes();
  Circler::reflect();
  TriggerCount::reflect();
  StepClock::reflect();
}

/// The targets and the missiles after them, the same in the heavy scene and alone.
std::vector<world::MissileScript*> addMissiles(Engine& e) {
  std::vector<world::MissileScript*> out;
  std::mt19937 rng(5);
  auto across = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (int k = 0; k < kTargets; ++k) {
    Object* t = e.create("Enemy");
    t->setTag("Enemy");
    auto* c = t->add<Circler>();
    c->centre = {across(-150, 150), across(5, 40), across(-150, 150)};
    c->radius = across(5, 30);
    c->phase = across(0, 6.28f);
  }
  for (int k = 0; k < kMissiles; ++k) {
    Object* m = e.create("Missile");
    m->setPosition({across(-180, 180), across(10, 60), across(-180, 180)});
    auto* s = m->add<world::MissileScript>();
    s->typeOfTarget = world::targetNearestEnemy;
    s->lifeTime = 1e9f;  // they fly for the whole run
    s->startSpeed = 8;
    s->MaxSpeed = 14;
    s->turnSpeed = 90;
    out.push_back(s);
  }
  return out;
}

/// Errands through the streets, the same list for both crowds.
std::vector<nav::NavPoint> errands(const nav::NavMesh& mesh, size_t count) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> across(-kCitySize / 2 + 2, kCitySize / 2 - 2);
  std::vector<nav::NavPoint> out;
  while (out.size() < count)
    if (auto p = mesh.nearest({across(rng), 0, across(rng)}, {1, 0.5f, 1})) out.push_back(*p);
  return out;
}

struct Heavy {
  Engine engine;
  nav::NavWorld* nav = nullptr;
  std::vector<nav::NavAgent*> agents;
  std::vector<world::MissileScript*> missiles;
  StepClock *opens = nullptr, *closes = nullptr;
  std::vector<size_t> next;
  const std::vector<nav::NavPoint>* points = nullptr;

  Heavy() {
    engine.log().echo = false;
    physics::PhysicsWorld::install(engine);
    nav = &nav::NavWorld::install(engine);
    Object* city = engine.create("City");
    for (const nav::NavBox& b : cityLevel().boxes) {
      Object* o = engine.create("Block", city);
      o->setPositionAndRotation(b.center, b.rotation);
      o->add<physics::BoxCollider>()->size = b.halfExtents * 2.0f;
    }
    city->add<nav::NavSurface>();
    Object* deck = engine.create("Deck");
    deck->setPosition({0, kDeckTop - 0.5f, 0});
    deck->add<physics::BoxCollider>()->size = {60, 1, 60};
    for (int i = 0; i < kBodies; ++i) {
      Object* o = engine.create("Body");
      o->setPosition(bodyAt(i));
      if (i % 2) o->add<physics::SphereCollider>()->radius = 0.3f;
      else o->add<physics::BoxCollider>()->size = Vec3(0.6f);
      o->add(Registry::get().of<physics::Rigidbody>(), [](Component& c) { static_cast<physics::Rigidbody&>(c).canSleep = false; });
    }
    for (int i = 0; i < kTriggers; ++i) {
      Object* o = engine.create("Trigger");
      o->setPosition(triggerAt(i));
      o->add(Registry::get().of<physics::BoxCollider>(), [](Component& c) {
        auto& box = static_cast<physics::BoxCollider&>(c);
        box.size = Vec3(2);
        box.isTrigger = true;
      });
      o->add<TriggerCount>();
    }
    opens = engine.create("ClockOpens")->add<StepClock>();
    missiles = addMissiles(engine);
    closes = engine.create("ClockCloses")->add<StepClock>();
    closes->stops = true;
    engine.frame(kFrame);  // the surface starts and builds
  }
  void startAgents(const std::vector<nav::NavPoint>& errandList) {
    points = &errandList;
    for (int i = 0; i < kAgents; ++i) {
      Object* o = engine.create("Agent");
      o->setPosition(errandList[static_cast<size_t>(i)].position);
      agents.push_back(o->add<nav::NavAgent>());
      next.push_back(static_cast<size_t>(kAgents + i * 17));
    }
    engine.frame(kFrame);
    for (size_t i = 0; i < agents.size(); ++i) agents[i]->setDestination((*points)[next[i]++ % points->size()].position);
  }
  void frame() {
    engine.frame(kFrame);
    for (size_t i = 0; i < agents.size(); ++i)
      if (!agents[i]->hasPath) agents[i]->setDestination((*points)[next[i]++ % points->size()].position);
  }
};

/// Bullet alone with the same city, deck, bodies and triggers.
struct BareBullet {
  static constexpr int kDynamic = btBroadphaseProxy::DefaultFilter, kStatic = btBroadphaseProxy::StaticFilter,
                       kTrigger = btBroadphaseProxy::SensorTrigger;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape boxShape{btVector3(0.3f, 0.3f, 0.3f)};
  btSphereShape ballShape{0.3f};
  btBoxShape triggerShape{btVector3(1, 1, 1)};
  btBoxShape deckShape{btVector3(30, 0.5f, 30)};
  std::vector<std::unique_ptr<btBoxShape>> blockShapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  void addStatic(btCollisionShape* shape, const btTransform& at, int flags, int group, int mask) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(at);
    o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT | flags);
    world.addCollisionObject(o.get(), group, mask);
    objects.push_back(std::move(o));
  }
  BareBullet() {
    world.setForceUpdateAllAabbs(false);
    for (const nav::NavBox& b : cityLevel().boxes) {
      blockShapes.push_back(std::make_unique<btBoxShape>(btVector3(b.halfExtents.x, b.halfExtents.y, b.halfExtents.z)));
      const btQuaternion q(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w);
      addStatic(blockShapes.back().get(), btTransform(q, btVector3(b.center.x, b.center.y, b.center.z)), 0, kStatic, kDynamic);
    }
    addStatic(&deckShape, btTransform(btQuaternion::getIdentity(), btVector3(0, kDeckTop - 0.5f, 0)), 0, kStatic, kDynamic);
    for (int i = 0; i < kBodies; ++i) {
      btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&ballShape) : &boxShape;
      btVector3 inertia;
      shape->calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
      const Vec3 p = bodyAt(i);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      info.m_friction = 0.6f;
      info.m_angularDamping = 0.05f;
      auto body = std::make_unique<btRigidBody>(info);
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get(), kDynamic, btBroadphaseProxy::AllFilter);
      bodies.push_back(std::move(body));
    }
    for (int i = 0; i < kTriggers; ++i) {
      const Vec3 p = triggerAt(i);
      addStatic(&triggerShape, btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)),
                btCollisionObject::CF_NO_CONTACT_RESPONSE, kTrigger, kDynamic);
    }
  }
  ~BareBullet() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void step() { world.stepSimulation(kFrame, 0); }
};

/// The crowd alone: the same mesh, capacity, avoidance and errands as the scene's agents.
struct BareCrowd {
  dtCrowd* crowd = dtAllocCrowd();
  const std::vector<nav::NavPoint>& points;
  std::vector<int> ids;
  std::vector<size_t> next;

  BareCrowd(const nav::NavWorld& world, const std::vector<nav::NavPoint>& errandList) : points(errandList) {
    crowd->init(world.crowd()->capacity(), world.mesh()->settings().agentRadius, &world.mesh()->detour());
    for (int band = 0; band < nav::NavCrowd::kPriorityBands; ++band) {
      dtObstacleAvoidanceParams a = *crowd->getObstacleAvoidanceParams(0);
      a.adaptiveDivs = 7;
      a.adaptiveRings = 2;
      a.adaptiveDepth = 3;
      a.weightToi *= nav::NavCrowd::avoidanceScale(band);
      a.horizTime *= nav::NavCrowd::avoidanceScale(band);
      crowd->setObstacleAvoidanceParams(band, &a);
    }
    const dtCrowdAgentParams params = nav::NavCrowd::toDetour(nav::NavAgentParams{});
    for (int i = 0; i < kAgents; ++i) {
      ids.push_back(crowd->addAgent(&points[static_cast<size_t>(i)].position.x, &params));
      next.push_back(static_cast<size_t>(kAgents + i * 17));
      send(i);
    }
  }
  ~BareCrowd() { dtFreeCrowd(crowd); }
  void send(int i) {
    const nav::NavPoint& target = points[next[static_cast<size_t>(i)]++ % points.size()];
    dtPolyRef ref = 0;
    float snapped[3];
    crowd->getNavMeshQuery()->findNearestPoly(&target.position.x, &kReach.x, crowd->getFilter(0), &ref, snapped);
    crowd->requestMoveTarget(ids[static_cast<size_t>(i)], ref, snapped);
  }
  void step() {
    crowd->update(kFrame, nullptr);
    for (int i = 0; i < kAgents; ++i) {
      const dtCrowdAgent* a = crowd->getAgent(ids[static_cast<size_t>(i)]);
      if (a->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
      if (a->ncorners > 0 && !(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END)) continue;
      float left = 0, from[3] = {a->npos[0], a->npos[1], a->npos[2]};
      for (int c = 0; c < a->ncorners; ++c) {
        left += dtVdist(from, &a->cornerVerts[c * 3]);
        dtVcopy(from, &a->cornerVerts[c * 3]);
      }
      if (a->ncorners == 0) left = dtVdist(from, a->corridor.getTarget());
      if (left <= kArrived) {
        crowd->resetMoveTarget(ids[static_cast<size_t>(i)]);
        send(i);
      }
    }
  }
};

void BM_HeavySceneFrame(benchmark::State& state) {
  registerTypes();
  Heavy heavy;
  const std::vector<nav::NavPoint> points = errands(*heavy.nav->mesh(), 4096);
  heavy.startAgents(points);
  BareBullet bullet;
  BareCrowd crowd(*heavy.nav, points);
  for (int i = 0; i < 150; ++i) {  // bodies settle on the deck, the first path requests pass
    heavy.frame();
    bullet.step();
    crowd.step();
  }
  Clock::duration frameTime{}, bulletTime{}, crowdTime{}, missileTime{};
  Clock::time_point missilesStarted;
  heavy.opens->started = heavy.closes->started = &missilesStarted;
  heavy.opens->total = heavy.closes->total = &missileTime;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    heavy.frame();
    const auto t1 = Clock::now();
    bullet.step();
    const auto t2 = Clock::now();
    crowd.step();
    const auto t3 = Clock::now();
    frameTime += t1 - t0;
    bulletTime += t2 - t1;
    crowdTime += t3 - t2;
  }
  auto ms = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
  };
  const double sum = ms(bulletTime) + ms(crowdTime) + ms(missileTime);
  state.counters["frame_ms"] = ms(frameTime);
  state.counters["bullet_ms"] = ms(bulletTime);
  state.counters["crowd_ms"] = ms(crowdTime);
  state.counters["missiles_ms"] = ms(missileTime);
  state.counters["sum_ms"] = sum;
  state.counters["ratio"] = ms(frameTime) / sum;
  // Still a like-for-like scene: every missile has a target, every agent an errand.
  int hunting = 0;
  for (world::MissileScript* m : heavy.missiles) hunting += m->SelectedTarget.get() != nullptr;
  state.counters["missiles_hunting"] = hunting;
  heavy.opens->started = heavy.closes->started = nullptr;
}
BENCHMARK(BM_HeavySceneFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace bolt::bench
