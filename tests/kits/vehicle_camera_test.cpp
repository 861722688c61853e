// The vehicle follow camera: views, lag on scaled time, wrapping view changes.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/kits/vehicle/register_vehicle_kit.h"
#include "platform/kits/vehicle/vehicle_camera.h"

namespace bolt::kits::vehicle {
namespace {

constexpr float kDt = 1.0f / 60.0f;

void expectNear(Vec3 a, Vec3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class VehicleCameraTest : public ::testing::Test {
 protected:
  VehicleCameraTest() {
    registerVehicleKitTypes();
    engine.log().echo = false;
    car = engine.create("Car");
    car->setPosition({5, 0, 5});
    car->setEulerAngles({0, 90, 0});  // facing +x: the car's back is -x
    Object* o = engine.create("CarCamera");
    o->setTag("VehicleCamera");
    cam = o->add<VehicleCamera>();
    cam->target = car->ref();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }

  Engine engine;
  Object* car = nullptr;
  VehicleCamera* cam = nullptr;
};

TEST_F(VehicleCameraTest, SettlesAtTheViewsOffsetLookingAtItsPoint) {
  // Default first view: 3 up and 7 behind, looking 4 ahead of the car and 1 up.
  frames(1);
  EXPECT_GT(glm::length(cam->object().position() - Vec3(-2, 3, 5)), 1.0f) << "the lagging view should not be there yet";
  frames(120);
  expectNear(cam->object().position(), {-2, 3, 5}, 0.01f);
  const Vec3 toLook = glm::normalize(Vec3(9, 1, 5) - cam->object().position());
  expectNear(cam->object().forward(), toLook, 1e-3f);

  // The car moves while the game is paused: the lag runs on scaled time, so the camera holds.
  engine.time().timeScale = 0;
  car->setPosition({50, 0, 5});
  frames(30);
  expectNear(cam->object().position(), {-2, 3, 5}, 0.01f);
}

TEST_F(VehicleCameraTest, ViewChangesWrapAndTheRigidViewSnaps) {
  ASSERT_EQ(cam->views.size(), 3u);
  frames(1);
  cam->nextView();
  EXPECT_EQ(cam->currentView, 1);
  frames(200);
  // The far view: higher and further back than the first, still behind the car (-x).
  EXPECT_GT(cam->object().position().y, 6.0f);
  EXPECT_LT(cam->object().position().x, -7.0f);
  cam->nextView();
  EXPECT_EQ(cam->currentView, 2);
  frames(1);
  // The hood view has no lag: one frame puts it at the driver's seat.
  expectNear(cam->object().position(), Vec3(5, 0, 5) + Vec3(0.2f, 1.4f, 0), 1e-4f);
  // The button calls the op by name; after the last view comes the first.
  cam->object().sendMessage("ChangeView");
  EXPECT_EQ(cam->currentView, 0);
  cam->views.push_back(VehicleView{{0, 10, 0}, {0, 0, 1}, 0});
  for (int i = 0; i < 4; ++i) cam->nextView();
  EXPECT_EQ(cam->currentView, 0);
  cam->currentView = 9;  // scene data out of range reads modulo
  cam->nextView();
  EXPECT_EQ(cam->currentView, 2);
}

}  // namespace
}  // namespace bolt::kits::vehicle
