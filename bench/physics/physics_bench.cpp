// The physics layer against bare Bullet doing the same work in the same run: a busy step with
// contact events, character moves, and ray casts.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/core/bench_compare.h"
#include "platform/core/engine.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"

// Counts the program's own heap allocations (Bullet allocates through malloc, not here), so
// that the busy step can show it allocates nothing once warm. All out of line, so that the
// compiler does not pair an inlined malloc with a free it cannot see.
namespace {
long gAllocations = 0;
}

[[gnu::noinline]] void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace bolt::bench {
namespace {

using namespace physics;

constexpr float kDt = Time::kFixedDelta;
constexpr int kBodies = 1000, kTriggers = 500, kMovers = 200;
constexpr float kRing = 40.0f;  // the movers walk a ring of this radius around the bodies
constexpr float kSkin = 0.02f;  // the movers' skin width, their gap above the ground

// One layout for both worlds. Bodies stand on the ground in a grid, half boxes, half balls;
// half the triggers sit over the grid (each over a few bodies), half across the movers' ring.
struct Layout {
  struct Body {
    Vec3 at;
    bool ball;
  };
  std::vector<Body> bodies;
  std::vector<Vec3> triggers;
  static Layout make() {
    Layout l;
    for (int i = 0; i < kBodies; ++i) {
      const int row = i / 32, col = i % 32;
      l.bodies.push_back({{(col - 16) * 1.5f, 0.3f, (row - 16) * 1.5f}, i % 2 == 1});
    }
    for (int i = 0; i < kTriggers / 2; ++i) {
      const int row = i / 16, col = i % 16;
      l.triggers.push_back({(col - 8) * 3.0f + 0.75f, 0.5f, (row - 8) * 3.0f + 0.75f});
    }
    for (int i = 0; i < kTriggers / 2; ++i) {
      const float a = 2.0f * 3.14159265f * static_cast<float>(i) / (kTriggers / 2);
      l.triggers.push_back({kRing * std::cos(a), 1.0f, kRing * std::sin(a)});
    }
    return l;
  }
};

Vec3 moverAt(int i, int step) {
  const float a = 2.0f * 3.14159265f * static_cast<float>(i) / kMovers + 0.01f * static_cast<float>(step);
  return {kRing * std::cos(a), 0.0f, kRing * std::sin(a)};
}

/// Counts every trigger event, so that delivery reaches a real component.
class Counter : public Component {
 public:
  static void reflect() { Registry::get().type<Counter>("Counter"); }
  long events = 0;
  void onTriggerEnter(Component&) override { ++events; }
  void onTriggerStay(Component&) override { ++events; }
  void onTriggerExit(Component&) override { ++events; }
};

struct EngineWorld {
  Engine engine;
  PhysicsWorld* world = nullptr;
  std::vector<Object*> movers;
  int step = 0;

  explicit EngineWorld(bool bodiesSleep = false) {
    engine.log().echo = false;
    registerPhysicsTypes();
    Registry::get().type<Counter>("BenchCounter");
    world = &PhysicsWorld::install(engine);
    const Layout layout = Layout::make();
    Object* ground = engine.create("Ground");
    ground->setPosition({0, -0.5f, 0});
    ground->add(Registry::get().of<BoxCollider>(), [](Component& c) { static_cast<BoxCollider&>(c).size = {200, 1, 200}; });
    for (const auto& b : layout.bodies) {
      Object* o = engine.create("Body");
      o->setPosition(b.at);
      if (b.ball) o->add(Registry::get().of<SphereCollider>(), [](Component& c) { static_cast<SphereCollider&>(c).radius = 0.3f; });
      else o->add(Registry::get().of<BoxCollider>(), [](Component& c) { static_cast<BoxCollider&>(c).size = Vec3(0.6f); });
      o->add(Registry::get().of<Rigidbody>(), [&](Component& c) { static_cast<Rigidbody&>(c).canSleep = bodiesSleep; });
    }
    for (const Vec3& at : layout.triggers) {
      Object* o = engine.create("Trigger");
      o->setPosition(at);
      o->add(Registry::get().of<BoxCollider>(), [](Component& c) {
        auto& box = static_cast<BoxCollider&>(c);
        box.size = Vec3(2);
        box.isTrigger = true;
      });
      o->add<Counter>();
    }
    for (int i = 0; i < kMovers; ++i) {
      Object* o = engine.create("Mover");
      o->setPosition(moverAt(i, 0) + Vec3(0, kSkin, 0));
      o->add(Registry::get().of<CharacterMover>(), [](Component& c) { static_cast<CharacterMover&>(c).center = {0, 1, 0}; });
      movers.push_back(o);
    }
    engine.frame(0);  // starts
  }
  void stepOnce() {
    ++step;
    for (int i = 0; i < kMovers; ++i) movers[static_cast<size_t>(i)]->setPosition(moverAt(i, step) + Vec3(0, kSkin, 0));
    world->physicsStep(engine, kDt);
  }
};

// The same world in bare Bullet

/// What a programmer would write on Bullet directly: the same shapes, static solids and
/// triggers in their own filter groups so that the same pairs are tested.
struct BareWorld {
  static constexpr int kDynamic = btBroadphaseProxy::DefaultFilter, kStatic = btBroadphaseProxy::StaticFilter,
                       kKinematic = btBroadphaseProxy::KinematicFilter, kTrigger = btBroadphaseProxy::SensorTrigger;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(100, 0.5f, 100)};
  btBoxShape boxShape{btVector3(0.3f, 0.3f, 0.3f)};
  btSphereShape ballShape{0.3f};
  btBoxShape triggerShape{btVector3(1, 1, 1)};
  btCapsuleShape moverShape{0.5f, 1.0f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btCollisionObject*> movers;
  int step = 0;

  btCollisionObject* addObject(btCollisionShape* shape, const btVector3& at, int flags, int group, int mask) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(o->getCollisionFlags() | flags);
    world.addCollisionObject(o.get(), group, mask);
    objects.push_back(std::move(o));
    return objects.back().get();
  }

  explicit BareWorld(bool bodiesSleep = false) {
    world.setForceUpdateAllAabbs(false);  // as the layer sets it, so the ratio is the layer's own cost
    const Layout layout = Layout::make();
    auto ground = std::make_unique<btRigidBody>(0.0f, nullptr, &groundShape);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(ground.get(), kStatic, kDynamic);
    bodies.push_back(std::move(ground));
    for (const auto& b : layout.bodies) {
      btCollisionShape* shape = b.ball ? static_cast<btCollisionShape*>(&ballShape) : &boxShape;
      btVector3 inertia;
      shape->calculateLocalInertia(1.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(b.at.x, b.at.y, b.at.z));
      info.m_friction = 0.6f;
      info.m_angularDamping = 0.05f;
      auto body = std::make_unique<btRigidBody>(info);
      if (!bodiesSleep) body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get(), kDynamic, btBroadphaseProxy::AllFilter);
      bodies.push_back(std::move(body));
    }
    for (const Vec3& at : layout.triggers)
      addObject(&triggerShape, btVector3(at.x, at.y, at.z),
                btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT, kTrigger,
                kDynamic | kKinematic);
    for (int i = 0; i < kMovers; ++i) {
      const Vec3 p = moverAt(i, 0) + Vec3(0, 1 + kSkin, 0);
      btCollisionObject* m = addObject(&moverShape, btVector3(p.x, p.y, p.z), btCollisionObject::CF_KINEMATIC_OBJECT,
                                       kKinematic, kDynamic | kTrigger);
      m->setActivationState(DISABLE_DEACTIVATION);
      movers.push_back(m);
    }
  }
  ~BareWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  void stepOnce() {
    ++step;
    for (int i = 0; i < kMovers; ++i) {
      const Vec3 p = moverAt(i, step) + Vec3(0, 1 + kSkin, 0);
      movers[static_cast<size_t>(i)]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    }
    world.stepSimulation(kDt, 0);
  }
};

// Argument 0: every body stays awake (the busy case the target is about); 1: bodies fall
// asleep once they rest, as they do in a level, and Bullet has little left to do.
void BM_BusyStep(benchmark::State& state) {
  const bool sleep = state.range(0) == 1;
  EngineWorld subject(sleep);
  BareWorld bare(sleep);
  for (int i = 0; i < 150; ++i) {  // let the bodies settle on the ground (and fall asleep)
    subject.stepOnce();
    bare.stepOnce();
  }
  compare(state, kBodies, [&] { subject.stepOnce(); }, [&] { bare.stepOnce(); });
  int asleep = 0;
  for (const Object* o : subject.engine.activeScene().roots())
    if (const auto* rb = o->get<Rigidbody>()) asleep += rb->isSleeping();
  state.counters["bodies_asleep"] = asleep;
  const auto& stats = subject.world->lastStep();
  const double pairs = static_cast<double>(stats.touchingPairs);
  const double subjectNs = state.counters["ns_per_item"] * kBodies, bareNs = state.counters["baseline_ns_per_item"] * kBodies;
  state.counters["touching_pairs"] = pairs;
  state.counters["events_per_step"] = static_cast<double>(stats.events);
  state.counters["ns_per_pair"] = subjectNs / pairs;
  state.counters["overhead_ns_per_body"] = (subjectNs - bareNs) / kBodies;
  state.counters["overhead_ns_per_pair"] = (subjectNs - bareNs) / pairs;
  const long before = gAllocations;
  for (int i = 0; i < 50; ++i) subject.stepOnce();
  state.counters["allocations_per_step"] = static_cast<double>(gAllocations - before) / 50;
}
BENCHMARK(BM_BusyStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// CharacterMover::move against the bare calls one move is made of: a penetration check and
// three sweeps (up by the step, across, down by the step and the fall) that stop a skin short
// of what they hit and skip triggers, then the new transform.
void BM_CharacterMove(benchmark::State& state) {
  EngineWorld subject;
  BareWorld bare;
  std::vector<CharacterMover*> movers;
  for (Object* o : subject.movers) movers.push_back(o->get<CharacterMover>());
  subject.world->physicsStep(subject.engine, kDt);
  for (CharacterMover* m : movers) m->move({0, -0.1f, 0});  // grounded, so that the step is used
  constexpr int kSolids = BareWorld::kStatic | BareWorld::kDynamic | BareWorld::kKinematic;
  // Everything solid but the mover itself, as Bullet's own character controller filters.
  struct Closest : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* me;
    Closest(const btCollisionObject* self, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me(self) {
      m_collisionFilterGroup = BareWorld::kDynamic;
      m_collisionFilterMask = kSolids;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return proxy->m_clientObject != me && ClosestConvexResultCallback::needsCollision(proxy);
    }
  };
  struct Contacts : btCollisionWorld::ContactResultCallback {
    Contacts() {
      m_collisionFilterGroup = BareWorld::kDynamic;
      m_collisionFilterMask = kSolids;
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int,
                             int) override {
      return 0;
    }
  };
  int t = 0;
  compare(
      state, kMovers,
      [&] {
        ++t;
        const float s = t % 2 ? 0.05f : -0.05f;
        for (CharacterMover* m : movers) m->move({s, -0.1f, s});
      },
      [&] {
        const float s = t % 2 ? 0.05f : -0.05f;
        for (btCollisionObject* m : bare.movers) {
          btTransform from = m->getWorldTransform();
          Contacts contacts;
          bare.world.contactTest(m, contacts);
          const btVector3 legs[3] = {btVector3(0, 0.3f, 0), btVector3(s, 0, s), btVector3(0, -0.4f, 0)};
          for (const btVector3& leg : legs) {
            btTransform to = from;
            to.setOrigin(from.getOrigin() + leg);
            Closest cb(m, from.getOrigin(), to.getOrigin());
            bare.world.convexSweepTest(&bare.moverShape, from, to, cb);
            const btScalar length = leg.length();
            from.setOrigin(from.getOrigin() + leg / length * std::max(cb.m_closestHitFraction * length - kSkin, btScalar(0)));
          }
          m->setWorldTransform(from);
          bare.world.updateSingleAabb(m);
        }
      });
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

// A ray down onto the field of bodies, against bare Bullet's closest-hit ray.
void BM_Raycast(benchmark::State& state) {
  EngineWorld subject;
  BareWorld bare;
  for (int i = 0; i < 10; ++i) {
    subject.stepOnce();
    bare.stepOnce();
  }
  constexpr int kRays = 1000;
  long hits = 0;
  compare(
      state, kRays,
      [&] {
        for (int i = 0; i < kRays; ++i) {
          const float x = static_cast<float>(i % 40) - 20.0f, z = static_cast<float>(i / 40) - 12.0f;
          hits += subject.world->raycast({x, 5, z}, {0, -1, 0}, 10).has_value();
        }
      },
      [&] {
        for (int i = 0; i < kRays; ++i) {
          const float x = static_cast<float>(i % 40) - 20.0f, z = static_cast<float>(i / 40) - 12.0f;
          btCollisionWorld::ClosestRayResultCallback cb(btVector3(x, 5, z), btVector3(x, -5, z));
          cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as the layer's rays do
          bare.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
          hits += cb.hasHit();
        }
      });
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bolt::bench
