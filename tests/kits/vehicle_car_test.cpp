// The drivable car on a real Bullet world: speed, brakes, steering, reverse, parking, wheels.
#include <array>
#include <cmath>

#include "tests/kits/vehicle_fixture.h"

namespace bolt::kits::vehicle::test {
namespace {

constexpr int kRightTrigger = 4 + 1;  // SDL's trigger axes: left 4, right 5
constexpr int kLeftTrigger = 4;

class CarTest : public VehicleTest {};

TEST_F(CarTest, ReachesTopSpeedAndBrakesToAStopFromEveryInput) {
  struct Case {
    const char* what;
    std::function<void(bool)> gas, stop;
  } cases[] = {
      {"keys: w, then space",
       [this](bool on) { key("w", on); }, [this](bool on) { key("space", on); }},
      {"pad triggers",
       [this](bool on) { in->setVirtualPadAxis(kRightTrigger, on ? 1.0f : 0.0f); },
       [this](bool on) { in->setVirtualPadAxis(kLeftTrigger, on ? 1.0f : 0.0f); }},
      {"touch stick forward, then back",
       [this](bool on) { in->setVirtualAxis("Vertical", on ? 1.0f : 0.0f); },
       [this](bool on) { in->setVirtualAxis("Vertical", on ? -1.0f : 0.0f); }},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrivableCar* car = makeCar(c.what, {x, 0, -150}, 0, true);
    x += 20;
    Object& o = car->object();
    frames(10);
    c.gas(true);
    play(9);
    EXPECT_NEAR(car->speed, car->topSpeed, 0.6f);
    EXPECT_GT(o.up().y, 0.98f) << "the car stays on its wheels";
    EXPECT_NEAR(o.position().x, x - 20, 0.3f) << "full throttle runs straight";
    c.gas(false);
    c.stop(true);
    // From 25 m/s the brakes (1 g) and the tyres stop it in about 31 m.
    const float from = o.position().z;
    EXPECT_TRUE(playUntil(10, [&] { return std::abs(car->speed) < 0.1f; }));
    const float braked = o.position().z - from;
    EXPECT_LT(braked, 40.0f);
    EXPECT_GT(braked, 20.0f) << "no brake stops a car dead";
    c.stop(false);
    play(0.5f);
    o.setActive(false);
  }
}

TEST_F(CarTest, SteersTheWayItsToldAndTurnsCrisplyAtSpeed) {
  struct Case {
    const char* key;
    float side;  // +1 right
  } cases[] = {{"d", 1}, {"a", -1}, {"right", 1}, {"left", -1}};
  float x = -60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    DrivableCar* car = makeCar(c.key, {x, 0, 0}, 0, true);
    x += 40;
    Object& o = car->object();
    frames(10);
    in->setVirtualAxis("Vertical", 1);
    play(4);  // about 20 m/s
    ASSERT_GT(car->speed, 15.0f);
    key(c.key, true);
    const float start = heading(o);
    play(1.5f);
    key(c.key, false);
    in->setVirtualAxis("Vertical", 0);
    const float turned = heading(o) - start;
    EXPECT_GT(turned * c.side, 35.0f) << "a crisp turn at speed";
    EXPECT_GT(o.up().y, 0.9f) << "it leans but does not roll over";
    EXPECT_EQ(car->groundedWheels, 4);
    play(3);
    EXPECT_GT(o.up().y, 0.98f);
    o.setActive(false);
  }
}

TEST_F(CarTest, HoldingBrakeBrakesThenReversesOnceStopped) {
  DrivableCar* car = makeCar("Car", {0, 0, 0}, 0, true);
  Object& o = car->object();
  frames(10);
  in->setVirtualAxis("Vertical", 1);
  play(2);
  const float forward = car->speed;
  ASSERT_GT(forward, 8.0f);
  in->setVirtualAxis("Vertical", -1);
  float slowest = forward;
  bool wentBack = false;
  // It must come to a stop before it goes back: no jump from forward straight into reverse.
  for (int i = 0; i < 300; ++i) {
    frames(1);
    if (car->speed < -0.5f) {
      wentBack = true;
      EXPECT_LT(slowest, 0.6f);
      break;
    }
    slowest = std::min(slowest, car->speed);
  }
  ASSERT_TRUE(wentBack);
  play(5);
  EXPECT_NEAR(car->speed, -car->reverseSpeed, 0.6f);
  const float z = o.position().z;
  play(1);
  EXPECT_LT(o.position().z, z - 5) << "it backs up along -z";
}

TEST_F(CarTest, AParkedCarIgnoresTheInputUntilDriven) {
  DrivableCar* car = makeCar("Car", {0, 0, 0});
  Object& o = car->object();
  play(1);  // settle on its springs
  const Vec3 parked = o.position();
  key("w", true);
  key("d", true);
  play(2);
  EXPECT_LT(glm::length(o.position() - parked), 0.02f);
  EXPECT_NEAR(car->throttle, 0, 1e-6f);
  // Pushed along by something else, it rolls to a stop and holds there.
  o.get<physics::Rigidbody>()->addForce({0, 0, 3}, physics::ForceMode::VelocityChange);
  play(8);
  const Vec3 stopped = o.position();
  EXPECT_GT(stopped.z - parked.z, 2.0f);
  EXPECT_LT(stopped.z - parked.z, 10.0f);
  play(2);
  EXPECT_LT(glm::length(o.position() - stopped), 0.02f);

  key("d", false);
  car->object().sendMessage("setDriven", std::array<Arg, 1>{Arg(true)});
  play(2);
  EXPECT_GT(o.position().z, parked.z + 5);
}

TEST_F(CarTest, WheelsSteerAndRollWithTheCar) {
  DrivableCar* car = makeCar("Car", {0, 0, 0});
  play(1);
  car->setControls(0.25f, 1, false);
  play(0.5f);
  Object* frontLeft = car->wheels[0].get();
  Object* rearRight = car->wheels[3].get();
  // Steering right turns the front axles (their +x) towards -z in the car's frame; rear ones stay square.
  const Vec3 frontAxle = frontLeft->localRotation() * Vec3(1, 0, 0);
  EXPECT_LT(frontAxle.z, -0.3f);
  const Vec3 rearAxle = rearRight->localRotation() * Vec3(1, 0, 0);
  EXPECT_NEAR(rearAxle.z, 0, 1e-4f);

  // Rolled forward: the angle matches the way travelled over the radius, and the object shows it.
  car->setControls(0.2f, 0, false);
  play(1);
  const float rolled0 = car->vehicle().wheel(3).rotation;
  const Vec3 from = car->object().position();
  play(0.5f);
  const float distance = glm::length(car->object().position() - from);
  const float rolled = car->vehicle().wheel(3).rotation - rolled0;
  ASSERT_GT(distance, 0.5f);
  EXPECT_NEAR(rolled, distance / car->wheelRadius, 0.1f * distance / car->wheelRadius);
  const float total = car->vehicle().wheel(3).rotation;
  const Vec3 up = rearRight->localRotation() * Vec3(0, 1, 0);
  EXPECT_NEAR(up.y, std::cos(total), 1e-3f);
  EXPECT_NEAR(up.z, std::sin(total), 1e-3f);
  // The wheel hangs below its mount, pressed up by the car's weight from the unloaded spring.
  EXPECT_NEAR(rearRight->localPosition().x, 0.85f, 1e-4f);
  EXPECT_GT(rearRight->localPosition().y, 0.35f);
  EXPECT_LT(rearRight->localPosition().y, 0.35f + car->suspensionTravel);
}

}  // namespace
}  // namespace bolt::kits::vehicle::test
