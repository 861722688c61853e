// Traffic cars on a real Bullet world: they follow their loop, slow for corners, stop for what
// stands in the road.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/kits/vehicle_fixture.h"

namespace bolt::kits::vehicle::test {
namespace {

class TrafficTest : public VehicleTest {
 protected:
  /// A square loop of 60 m sides, driven clockwise seen from above (+z, then +x, then -z, then -x).
  std::vector<ObjectRef> squareLoop() {
    std::vector<ObjectRef> points;
    for (const Vec3 at : {Vec3(0, 0, 60), Vec3(60, 0, 60), Vec3(60, 0, 0), Vec3(0, 0, 0)}) {
      Object* p = engine.create("Waypoint");
      p->setPosition(at);
      points.push_back(p->ref());
    }
    return points;
  }
  TrafficDriver* traffic(DrivableCar* car, std::vector<ObjectRef> points) {
    auto* t = car->object().add<TrafficDriver>();
    t->waypoints = std::move(points);
    return t;
  }
  /// How far a point is from the square's sides.
  static float offRoad(Vec3 p) {
    const float ox = std::max({0.0f, -p.x, p.x - 60}), oz = std::max({0.0f, -p.z, p.z - 60});
    if (ox > 0 || oz > 0) return std::hypot(ox, oz);
    return std::min({p.x, 60 - p.x, p.z, 60 - p.z});
  }
};

TEST_F(TrafficTest, FollowsItsLoopAtCruiseSpeedAndSlowsForTheCorners) {
  DrivableCar* car = makeCar("Traffic", {0, 0, 0});
  TrafficDriver* t = traffic(car, squareLoop());
  std::vector<int> visited;
  float fastest = 0, worstOffRoad = 0, slowestInCorner = 1e9f;
  for (int i = 0; i < static_cast<int>(40 / kFrame); ++i) {
    frames(1);
    if (visited.empty() || visited.back() != t->currentWaypoint) visited.push_back(t->currentWaypoint);
    fastest = std::max(fastest, car->speed);
    const Vec3 p = car->object().position();
    if (i > 50) worstOffRoad = std::max(worstOffRoad, offRoad(p));
    // Near the far corner (60, 60): how slow it took it.
    if (glm::length(Vec3(p.x - 60, 0, p.z - 60)) < 4) slowestInCorner = std::min(slowestInCorner, car->speed);
  }
  // Round the loop and on to the second lap.
  ASSERT_GE(visited.size(), 6u);
  EXPECT_EQ((std::vector<int>(visited.begin(), visited.begin() + 6)), (std::vector<int>{0, 1, 2, 3, 0, 1}));
  EXPECT_LT(worstOffRoad, 6.0f) << "it keeps to the road";
  EXPECT_GT(fastest, t->cruiseSpeed - 1.0f);
  EXPECT_LT(fastest, t->cruiseSpeed + 1.5f);
  EXPECT_LT(slowestInCorner, t->cornerSpeed + 1.5f);
  EXPECT_GT(car->object().up().y, 0.98f);
}

TEST_F(TrafficTest, StopsShortOfAnObstacleAndDrivesOnWhenItIsGone) {
  DrivableCar* car = makeCar("Traffic", {0, 0, 0});
  TrafficDriver* t = traffic(car, squareLoop());
  Object* block = engine.create("Block");
  block->setPosition({0, 1, 30});
  block->add<physics::BoxCollider>()->size = {4, 2, 1};
  // A trigger in the road is no obstacle.
  Object* zone = engine.create("Zone");
  zone->setPosition({0, 1, 12});
  auto* trigger = zone->add<physics::BoxCollider>();
  trigger->size = {4, 2, 1};
  trigger->isTrigger = true;

  ASSERT_TRUE(playUntil(15, [&] { return t->blocked && std::abs(car->speed) < 0.05f; }));
  const float front = car->object().position().z + t->bumper;
  const float gap = 29.5f - front;
  EXPECT_GT(gap, t->stopDistance - 0.5f) << "it did not run past its stop line";
  EXPECT_LT(gap, t->stopDistance + 1.5f);
  play(3);
  EXPECT_LT(std::abs(car->speed), 0.05f) << "it waits";

  engine.destroy(block);
  ASSERT_TRUE(playUntil(5, [&] { return car->speed > 3; }));
  EXPECT_FALSE(t->blocked);
}

}  // namespace
}  // namespace bolt::kits::vehicle::test
