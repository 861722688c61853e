#pragma once
// A real physics world with input, a flat road, and cars built the way the car template is.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/input/key_names.h"
#include "platform/kits/vehicle/drivable_car.h"
#include "platform/kits/vehicle/register_vehicle_kit.h"
#include "platform/kits/vehicle/traffic_driver.h"
#include "platform/kits/vehicle/vehicle_camera.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"

namespace bolt::kits::vehicle::test {

class VehicleTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = Time::kFixedDelta;

  VehicleTest() {
    engine.log().echo = false;
    physics::registerPhysicsTypes();
    registerVehicleKitTypes();
    world = &physics::PhysicsWorld::install(engine);
    in = &input::install(engine, std::make_shared<input::Input>());
    Object* road = engine.create("Road");
    road->setPosition({0, -0.5f, 0});
    road->add<physics::BoxCollider>()->size = {400, 1, 400};
  }

  /// A 1200 kg car at `at` facing `yaw` degrees (0 faces +z), wheels front left, front right,
  /// rear left, rear right, each with no collider, as the template has them.
  DrivableCar* makeCar(const std::string& name, Vec3 at, float yaw = 0, bool driven = false) {
    Object* car = engine.create(name);
    car->setPosition(at);
    car->setEulerAngles({0, yaw, 0});
    auto* box = car->add<physics::BoxCollider>();
    box->size = {1.9f, 0.9f, 4.2f};
    box->center = {0, 0.75f, 0};
    car->add<physics::Rigidbody>()->mass = 1200;
    std::vector<ObjectRef> wheels;
    for (const Vec3 mount : {Vec3(-0.85f, 0.35f, 1.3f), Vec3(0.85f, 0.35f, 1.3f), Vec3(-0.85f, 0.35f, -1.3f),
                          Vec3(0.85f, 0.35f, -1.3f)}) {
      Object* w = engine.create(name + "Wheel", car);
      w->setLocalPosition(mount);
      wheels.push_back(w->ref());
    }
    auto* c = car->add<DrivableCar>();
    c->wheels = wheels;
    c->driven = driven;
    return c;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  void play(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  /// Plays until `done` holds or `seconds` pass; answers whether it held.
  bool playUntil(float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      engine.frame(kFrame);
      if (done()) return true;
    }
    return false;
  }
  void key(const std::string& name, bool down) {
    const input::KeyCode k = *input::keyFromName(name);
    if (down) in->pressKey(k);
    else in->releaseKey(k);
  }
  static float heading(const Object& o) {
    const Vec3 f = o.forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }

  Engine engine;
  physics::PhysicsWorld* world = nullptr;
  input::Input* in = nullptr;
};

}  // namespace bolt::kits::vehicle::test
