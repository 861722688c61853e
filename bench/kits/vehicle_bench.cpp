// Fifty traffic cars through the whole kit (traffic driver, car, physics layer, wheel objects)
// against fifty of Bullet's raycast vehicles stepped alone in a bare world, in the same run.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/core/bench_compare.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/kits/vehicle/drivable_car.h"
#include "platform/kits/vehicle/register_vehicle_kit.h"
#include "platform/kits/vehicle/traffic_driver.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_rays.h"

namespace bolt::bench {
namespace {

constexpr float kDt = Time::kFixedDelta;
constexpr int kCars = 50;
constexpr float kSpacing = 60.0f;  // each car has a 40 m square loop of its own, this far apart
const Vec3 kWheels[] = {{-0.85f, 0.35f, 1.3f}, {0.85f, 0.35f, 1.3f}, {-0.85f, 0.35f, -1.3f}, {0.85f, 0.35f, -1.3f}};

Vec3 loopCentre(int i) { return {(i % 10) * kSpacing, 0, (i / 10) * kSpacing}; }

// The kit: an engine with the physics world, cars as the template builds them, each driven by
// a traffic driver round its loop.
struct KitCity {
  Engine engine;
  KitCity() {
    engine.log().echo = false;
    physics::registerPhysicsTypes();
    kits::vehicle::registerVehicleKitTypes();
    physics::PhysicsWorld::install(engine);
    input::install(engine, std::make_shared<input::Input>());
    Object* ground = engine.create("Ground");
    ground->setPosition({270, -0.5f, 120});
    ground->add<physics::BoxCollider>()->size = {800, 1, 600};
    for (int i = 0; i < kCars; ++i) addCar(i);
  }
  void addCar(int i) {
    const Vec3 c = loopCentre(i);
    std::vector<ObjectRef> points;
    for (const Vec3 corner : {Vec3(-20, 0, 20), Vec3(20, 0, 20), Vec3(20, 0, -20), Vec3(-20, 0, -20)}) {
      Object* p = engine.create("Waypoint");
      p->setPosition(c + corner);
      points.push_back(p->ref());
    }
    Object* car = engine.create("Car");
    car->setPosition(c + Vec3(-20, 0, 0));
    auto* box = car->add<physics::BoxCollider>();
    box->size = {1.9f, 0.9f, 4.2f};
    box->center = {0, 0.75f, 0};
    car->add<physics::Rigidbody>()->mass = 1200;
    std::vector<ObjectRef> wheels;
    for (const Vec3 at : kWheels) {
      Object* w = engine.create("Wheel", car);
      w->setLocalPosition(at);
      wheels.push_back(w->ref());
    }
    cars.push_back(car->add<kits::vehicle::DrivableCar>());
    cars.back()->wheels = wheels;
    car->add<kits::vehicle::TrafficDriver>()->waypoints = points;
  }
  void step() { engine.frame(kDt); }
  int moving() {
    int n = 0;
    for (auto* car : cars) n += car->speed > 2 ? 1 : 0;
    return n;
  }
  std::vector<kits::vehicle::DrivableCar*> cars;
};

// Bullet alone: the same chassis, springs and tyres, the wheels' rays cast by the same caster
// as the kit's, engine force and steering set once so the cars lap in circles.
struct BareCity {
  struct Car {
    std::unique_ptr<btRigidBody> body;
    physics::WheelRays rays;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(400, 0.5f, 300)};
  btBoxShape chassisShape{btVector3(0.95f, 0.45f, 2.1f)};
  btCollisionObject ground;
  std::vector<std::unique_ptr<Car>> cars;

  BareCity() {
    world.setGravity(btVector3(0, -9.81f, 0));
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(270, -0.5f, 120)));
    world.addCollisionObject(&ground);
    for (int i = 0; i < kCars; ++i) addCar(i);
  }
  ~BareCity() {
    for (auto& c : cars) {
      world.removeAction(c->vehicle.get());
      world.removeRigidBody(c->body.get());
    }
  }
  void addCar(int i) {
    auto car = std::make_unique<Car>();
    const Vec3 c = loopCentre(i) + Vec3(-20, 0.75f, 0);
    btVector3 inertia;
    chassisShape.calculateLocalInertia(1200, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, &chassisShape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z));
    car->body = std::make_unique<btRigidBody>(info);
    car->body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(car->body.get());
    car->rays.world = &world;
    car->rays.chassis = car->body.get();
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 30;
    tuning.m_suspensionCompression = 2.3f;
    tuning.m_suspensionDamping = 3.3f;
    tuning.m_maxSuspensionTravelCm = 20;
    tuning.m_frictionSlip = 2.2f;
    car->vehicle = std::make_unique<btRaycastVehicle>(tuning, car->body.get(), &car->rays);
    car->vehicle->setCoordinateSystem(0, 1, 2);
    for (int w = 0; w < 4; ++w) {
      const Vec3 at = kWheels[w] + Vec3(0, 0.3f - 0.75f, 0);
      btWheelInfo& wheel = car->vehicle->addWheel(btVector3(at.x, at.y, at.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                  0.3f, 0.35f, tuning, w < 2);
      wheel.m_rollInfluence = 0.1f;
      car->vehicle->applyEngineForce(600, w);
      if (w < 2) car->vehicle->setSteeringValue(0.12f, w);
    }
    world.addAction(car->vehicle.get());
    cars.push_back(std::move(car));
  }
  void step() { world.stepSimulation(kDt, 0); }
  int moving() {
    int n = 0;
    for (auto& c : cars) n += c->vehicle->getCurrentSpeedKmHour() > 7.2f ? 1 : 0;
    return n;
  }
};

void BM_TrafficStep(benchmark::State& state) {
  KitCity kit;
  BareCity bare;
  // Off the start line and up to speed first, so both measure cars on the move.
  for (int i = 0; i < 150; ++i) {
    kit.step();
    bare.step();
  }
  compare(state, kCars, [&] { kit.step(); }, [&] { bare.step(); });
  // Both sides must still be driving at the end, or the figures compare parked cars.
  state.counters["kit_moving"] = kit.moving();
  state.counters["bare_moving"] = bare.moving();
}
BENCHMARK(BM_TrafficStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bolt::bench
