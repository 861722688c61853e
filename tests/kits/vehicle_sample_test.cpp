// The sample scene and the car templates as the game loads them: the references hold and the
// traffic laps its loop while the player's car answers the keys.
#include <cstdlib>
#include <filesystem>

#include "platform/data/scene_files.h"
#include "platform/render/null_renderer.h"
#include "platform/render/register_render.h"
#include "platform/render/renderer.h"
#include "tests/kits/vehicle_fixture.h"

namespace bolt::kits::vehicle::test {
namespace {

// Loads the sample scene by name through the scene library into the fixture's engine and checks
// that the player's car, its wheels and the camera refer to each other. It then holds the forward
// key for two seconds and lets the world run for ten more, watching the player's car and both
// traffic cars. The render types and a null renderer go in before the scene is loaded.
class VehicleSampleTest : public VehicleTest {};

TEST_F(VehicleSampleTest, TheSampleDrivesAndItsTrafficLaps) {
  const char* source = std::getenv("BOLT_SOURCE_DIR");
  if (!source) GTEST_SKIP() << "BOLT_SOURCE_DIR names the source tree (ctest sets it)";
  render::registerRenderTypes();
  render::install(engine, std::make_shared<render::NullRenderer>());  // the sample's meshes draw
  auto library = std::make_shared<data::SceneLibrary>(std::filesystem::path(source) / "content");
  ASSERT_TRUE(library->install(engine));
  auto loaded = engine.scenes().loadNow("VehicleSample");
  ASSERT_TRUE(loaded) << loaded.error();

  Object* player = engine.find("DrivableCar");
  ASSERT_NE(player, nullptr);
  auto* car = player->get<DrivableCar>();
  ASSERT_TRUE(car && car->driven);
  ASSERT_EQ(car->wheels.size(), 4u);
  for (const ObjectRef& w : car->wheels) {
    ASSERT_NE(w.get(), nullptr);
    EXPECT_EQ(w.get()->parent(), player);
  }
  Object* camera = engine.findWithTag("VehicleCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->get<VehicleCamera>()->target.get(), player);

  TrafficDriver* traffic[] = {engine.find("TrafficCar1")->get<TrafficDriver>(),
                              engine.find("TrafficCar2")->get<TrafficDriver>()};
  // Only a change from these values counts, so the scene may start each car towards any corner.
  const int startedFor[] = {traffic[0]->currentWaypoint, traffic[1]->currentWaypoint};
  const Vec3 start = player->position();
  key("w", true);
  play(2);
  key("w", false);
  EXPECT_GT(player->forward().z, 0.95f);
  EXPECT_GT(player->position().z - start.z, 8.0f);
  // With the 2 s of driving, the traffic gets 12 s. That must stay under one lap: the check
  // compares waypoint indices, and a full lap brings back the same one.
  play(10);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(traffic[i]->currentWaypoint, startedFor[i]) << "it reached its first corner and went on";
    EXPECT_GT(traffic[i]->object().up().y, 0.98f);
  }
}

}  // namespace
}  // namespace bolt::kits::vehicle::test
