// The drone on a real Bullet world: the lift holds its height, it patrols its points in order,
// answers the axes when steered, and as a hostile drone closes in on the hero and shoots it.
#include <cmath>
#include <vector>

#include "platform/kits/drone/drone_controller.h"
#include "platform/kits/drone/register_drone_kit.h"
#include "platform/physics/rigidbody.h"
#include "tests/kits/kit_fixture.h"

namespace bolt::kits::drone {
namespace {

using combat::test::TestSheet;

// Height is left out because the drone flies well above the points and heroes it is measured
// against.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class DroneTest : public combat::test::KitTest {
 protected:
  DroneTest() {
    registerDroneKitTypes();
    // The upper bound of a damage roll is exclusive, so a range of 5 to 6 gives exactly 5 and the
    // tests can expect exact amounts. The name is what "template:Shot" refers to.
    writeTemplate("Shot", R"({"name": "Shot", "components": [
      {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.3}},
      {"type": "Rigidbody", "fields": {"useGravity": false, "mass": 0.2}},
      {"type": "HitVolume", "fields": {"shooterTag": "Enemy", "minDamage": 5, "maxDamage": 6, "singleHit": true}}]})");
    ground();
  }
  // Builds a drone with its collider, body and one rotor in place before the controller is added.
  // The rotor is assigned ahead of `init`, so a test's own settings have the last word.
  DroneController* drone(Vec3 at, const std::function<void(DroneController&)>& init = {}) {
    Object* o = make("Drone", at);
    add<physics::SphereCollider>(o, [](physics::SphereCollider& s) { s.radius = 0.6f; });
    body = add<physics::Rigidbody>(o, [](physics::Rigidbody& b) {
      b.mass = 2;
      b.freezeRotation = true;
      b.canSleep = false;
    });
    Object* rotor = make("Rotor", at + Vec3(0.6f, 0.2f, 0.6f), "", o);
    return add<DroneController>(o, [&](DroneController& d) {
      d.rotors = {rotor->ref()};
      if (init) init(d);
    });
  }
  // The body of the drone built last; building another one redirects it, and it dangles once that
  // drone is destroyed.
  physics::Rigidbody* body = nullptr;
};

TEST_F(DroneTest, HoldsItsHoverHeightAndPatrolsItsPointsInOrder) {
  // The same square given as scene objects and as offsets from where the drone starts.
  for (bool asObjects : {true, false}) {
    SCOPED_TRACE(asObjects ? "waypoint objects" : "path offsets");
    const Vec3 start(-4, 1, -4);
    // Offsets from the start, the last being the start itself, so the patrol closes into a square
    // with sides of 10.
    const std::vector<Vec3> corners{{10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}};
    DroneController* d = drone(start, [&](DroneController& c) {
      c.hoverHeight = 6;
      for (Vec3 p : corners) {
        // The points lie at height 4 (1 + 3) while the hover height is 6. The height checks below
        // therefore also show that a waypoint steers only the horizontal travel.
        if (asObjects) c.waypoints.push_back(make("Point", start + p + Vec3(0, 3, 0))->ref());
        else c.path.push_back(p);
      }
    });
    Object& o = d->object();

    std::vector<int> visited;
    float lowest = 1e9f, highest = -1e9f, mostLean = 0;
    // 50 frames make a second, so this is 2000 frames or 40 s.
    for (int i = 0; i < 50 * 40; ++i) {
      const int before = d->currentWaypoint;
      frames(1);
      // The index changes when a point is reached, so the value from before the frame is the point
      // just visited.
      if (d->currentWaypoint != before) visited.push_back(before);
      if (i > 50 * 6) {  // once it has climbed
        lowest = std::min(lowest, o.position().y);
        highest = std::max(highest, o.position().y);
      }
      // The angle between the drone's up and the world's. Rounding can push the component slightly
      // past 1, where acos would give NaN, hence the clamp.
      mostLean = std::max(mostLean, glm::degrees(std::acos(std::clamp(o.up().y, -1.0f, 1.0f))));
    }
    EXPECT_NEAR(lowest, 6, 0.35f);
    EXPECT_NEAR(highest, 6, 0.35f);
    ASSERT_GE(visited.size(), 6u) << "it should get round the square more than once in 40 s";
    // Four corners make a lap, so the expected order is 0, 1, 2, 3, 0, 1 and so on; a skipped or
    // repeated point shifts all that follow.
    for (size_t i = 0; i < visited.size(); ++i) EXPECT_EQ(visited[i], static_cast<int>(i % 4)) << "visit " << i;
    EXPECT_GT(mostLean, 5.0f) << "it should lean into its travel";
    EXPECT_LE(mostLean, d->maxTilt + 0.5f);
    const Quat rotorBefore = o.children()[0]->localRotation();
    frames(1);
    // Multiplying by the inverse of the earlier rotation leaves just the turn made in this one
    // frame, to compare with degrees per second times the frame length.
    EXPECT_NEAR(glm::degrees(glm::angle(o.children()[0]->localRotation() * glm::inverse(rotorBefore))),
                d->rotorSpeed * kFrame, 0.5f)
        << "the rotors should spin at their speed";
    EXPECT_LE(glm::length(Vec3(body->velocity.x, 0, body->velocity.z)), d->maxSpeed + 0.3f);
    // Removed at once so that the second pass flies alone from the same start.
    engine.destroyNow(&o);
  }
}

TEST_F(DroneTest, SteeredModeFliesWhereTheAxesPoint) {
  struct Case {
    float horizontal, vertical;
    Vec3 way;
  };
  // Horizontal drives x and vertical drives z. The diagonal has length 0.99, so it asks for nearly
  // full speed. The cases share one drone, so the zero case at the end checks that it brakes to a
  // stop from the diagonal flight.
  const Case cases[] = {{1, 0, {1, 0, 0}}, {0, -1, {0, 0, -1}}, {-0.7f, 0.7f, {-0.7f, 0, 0.7f}}, {0, 0, {0, 0, 0}}};
  DroneController* d = drone({0, 4, 0}, [](DroneController& c) {
    c.steered = true;
    c.hoverHeight = 4;
    c.path = {{30, 0, 0}};  // ignored while steered
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horizontal << ", " << c.vertical);
    in->setVirtualAxis("Horizontal", c.horizontal);
    in->setVirtualAxis("Vertical", c.vertical);
    play(3);
    const Vec3 v(body->velocity.x, 0, body->velocity.z);
    const Vec3 wanted = c.way * d->maxSpeed;
    EXPECT_LT(glm::length(v - wanted), 0.5f) << v.x << " " << v.z;
    EXPECT_NEAR(d->object().position().y, 4, 0.3f);
  }
  // Switched back, it takes up its patrol from wherever the player left it.
  d->steered = false;
  // The stick is held over on purpose: the drone has to settle at its point and not keep flying
  // along x. The path offset still counts from where the drone was built, which puts the point at
  // x = 30.
  in->setVirtualAxis("Horizontal", 1);
  play(8);
  EXPECT_LT(flatDistance(d->object().position(), {30, 0, 0}), d->waypointRadius + 0.5f);
}

TEST_F(DroneTest, AHostileDroneClosesInOverTheHeroAndShootsIt) {
  // Enough health to outlast every shot at 15 a hit.
  TestSheet* hero = character("Hero", "Player", {0, 1, 0}, [](TestSheet& s) { s.health = 1000; });
  DroneController* d = drone({16, 5, 0}, [](DroneController& c) {
    c.hostile = true;
    c.projectile = TemplateRef{{"template:Shot"}};
    c.fireInterval = 1;
  });
  add<TestSheet>(&d->object(), [](TestSheet& s) { s.atk = 10; });
  d->object().setTag("Enemy");

  // One shot a second for 6 s; asking for just four leaves time for the approach.
  play(6);
  const Vec3 at = d->object().position();
  EXPECT_LT(flatDistance(at, hero->object().position()), d->keepDistance + 1.0f);
  EXPECT_NEAR(at.y, hero->object().position().y + d->chaseHeight, 0.4f);
  EXPECT_GE(d->shotsFired, 4);
  EXPECT_GE(hero->hits, 2) << "its shots should reach the hero";
  // Armed from the drone: its side and its attack (10) on top of the shot's roll of 5.
  EXPECT_EQ(hero->lastAmount, 15);
}

TEST_F(DroneTest, AHostileDroneLeavesAHeroBeyondItsRangeAlone) {
  TestSheet* hero = character("Hero", "Player", {60, 1, 0});
  // The hero stands 60 away. The drone is hostile and has a projectile, so distance is what keeps
  // it from firing.
  DroneController* d = drone({0, 5, 0}, [](DroneController& c) {
    c.hostile = true;
    c.projectile = TemplateRef{{"template:Shot"}};
    c.hoverHeight = 5;
  });
  play(5);
  EXPECT_EQ(d->shotsFired, 0);
  EXPECT_EQ(hero->hits, 0);
  EXPECT_LT(flatDistance(d->object().position(), {0, 0, 0}), 1.0f) << "without points it holds its place";
  EXPECT_NEAR(d->object().position().y, 5, 0.3f);
}

TEST_F(DroneTest, FindDroneGivesTheFirstActiveDrone) {
  EXPECT_EQ(findDrone(engine), nullptr);
  DroneController* first = drone({0, 3, 0});
  drone({5, 3, 0});
  EXPECT_EQ(findDrone(engine), &first->object());
  first->object().setActive(false);
  // Checked for null first, since null would also satisfy the comparison with the first drone
  // below.
  EXPECT_NE(findDrone(engine), nullptr);
  EXPECT_NE(findDrone(engine), &first->object());
}

}  // namespace
}  // namespace bolt::kits::drone
