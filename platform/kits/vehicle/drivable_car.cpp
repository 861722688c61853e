/*
 * Drives a raycast vehicle from throttle, steering and handbrake values, which come from the
 * player's input or from another component through `setControls`. Each fixed step reads the
 * controls, captures the wheel mounts if needed, binds the vehicle to the body, turns the controls
 * into per-wheel steering, push and braking, steps the vehicle, and then adds downforce and
 * righting torque. The frame update only copies the simulated wheel poses onto the wheel objects.
 * Both sides go by the wheel list as last captured.
 */
#include "platform/kits/vehicle/drivable_car.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bolt::kits::vehicle {

namespace {

// SDL's game controller axis numbers of the two triggers (0 released .. 1 pulled).
constexpr int kLeftTrigger = 4;
constexpr int kRightTrigger = 5;
// Below this the car counts as stopped: a held reverse then drives backwards.
constexpr float kStopped = 0.5f;

// Full force until the last two metres per second below a limit, none past it.
float taper(float limit, float speed) { return std::clamp((limit - speed) / 2.0f, 0.0f, 1.0f); }

}  // namespace

// While `driven` is set and an input service exists, the next fixed step overwrites these values.
void DrivableCar::setControls(float throttleValue, float steerValue, bool handbrake) {
  throttle = std::clamp(throttleValue, -1.0f, 1.0f);
  steer = std::clamp(steerValue, -1.0f, 1.0f);
  brake = handbrake;
}

void DrivableCar::readInput() {
  auto* in = engine().service<input::Input>();
  if (!in) return;
  const float vertical = in->axis("Vertical");
  const float gas = std::max(vertical, in->gamepadAxis(kRightTrigger));
  const float stop = std::max(-vertical, in->gamepadAxis(kLeftTrigger));
  // The stronger pedal wins and a tie goes to gas: with the stick at rest, right trigger 0.3 and
  // left 0.8 give -0.8.
  throttle = std::clamp(gas >= stop ? gas : -stop, -1.0f, 1.0f);
  steer = std::clamp(in->axis("Horizontal"), -1.0f, 1.0f);
  brake = !brakeButton.empty() && in->button(brakeButton);
}

void DrivableCar::captureMounts() {
  // Captured again only when the list changes: `update` moves the wheel objects, so reading them
  // each step would take a sprung, steered pose for the mount.
  if (mounted_ == wheels && !mounts_.empty()) return;
  mounts_.clear();
  wheelBase_.clear();
  for (size_t i = 0; i < wheels.size(); ++i) {
    Object* w = wheels[i].get();
    // A missing wheel still carries its corner, so the car does not tip over where it was.
    const Vec3 at = w ? w->localPosition() : Vec3(0);
    mounts_.push_back({at, i < 2});
    // The starting rotation is kept so that `update` can lay steering and spin over it.
    wheelBase_.push_back(w ? w->localRotation() : Quat(1, 0, 0, 0));
  }
  mounted_ = wheels;
}

physics::Suspension DrivableCar::suspension() const {
  // Values are matched by position, so their order must follow the fields of
  // `physics::Suspension`.
  return {wheelRadius,        suspensionRestLength, suspensionTravel, suspensionStiffness,
          suspensionDamping, suspensionRelaxation,  grip,             rollInfluence};
}

void DrivableCar::fixedUpdate() {
  physics::PhysicsWorld* world = physics::worldOf(engine());
  auto* body = object().get<physics::Rigidbody>();
  if (!world || !body) return;
  if (driven) readInput();
  captureMounts();
  if (!vehicle_.bind(*world, *body, mounts_, suspension())) return;
  // A driven car counts as commanded even with no key held, so the sleep exit below is for cars
  // nobody drives.
  const bool commanded = driven || throttle != 0 || steer != 0 || brake;
  // A parked car asleep costs nothing until something drives or wakes it.
  if (!commanded && body->isSleeping()) return;
  if (commanded) vehicle_.wake();
  drive(engine().time().fixedDeltaTime);
  assist();
}

void DrivableCar::drive(float dt) {
  speed = vehicle_.forwardSpeed();
  // The floor of 1 keeps a `topSpeed` of zero from dividing by zero.
  const float pace = std::clamp(std::abs(speed) / std::max(topSpeed, 1.0f), 0.0f, 1.0f);
  // With 32 degrees and a share of 0.4, half of top speed leaves 32 * 0.7 = 22.4 degrees and top
  // speed 12.8.
  const float lock = glm::radians(maxSteerAngle) * (1.0f + (steerAtTopSpeed - 1.0f) * pace);
  const float want = steer * lock;
  const float rate = glm::radians(steerRate) * dt;
  // At 180 degrees per second a 0.02 s step turns at most 3.6 degrees, so full lock from straight
  // takes nine steps.
  steerAngle_ += std::clamp(want - steerAngle_, -rate, rate);

  float push = 0, hold = 0;
  if (throttle > 0) {
    // Throttle against the motion brakes first. Going forwards, the push fades near the limit: at
    // 24 m/s of 25 the taper is 0.5, so full throttle gives 4500 of 9000 N.
    if (speed < -kStopped) hold = brakeForce * throttle;
    else push = engineForce * throttle * taper(topSpeed, speed);
  } else if (throttle < 0) {
    // The mirror case: at -7 m/s with `reverseSpeed` 8, full reverse pushes with half of
    // `reverseForce`.
    if (speed > kStopped) hold = brakeForce * -throttle;
    else push = -reverseForce * -throttle * taper(reverseSpeed, -speed);
  } else if (std::abs(speed) < kStopped) {
    hold = brakeForce;  // standing: it stays where it stopped
  } else {
    hold = coastDrag;  // rolling with nobody on the pedals
  }
  // Comes after the pedal cases so that the handbrake overrides them, throttle included.
  if (brake) {
    push = 0;
    hold = brakeForce;
  }
  const int n = vehicle_.wheelCount();
  // The forces are totals for the car, hence the split: 9000 N over four wheels is 2250 N each.
  for (int i = 0; i < n; ++i) vehicle_.control(i, steerAngle_, push / static_cast<float>(n), hold / static_cast<float>(n));
  vehicle_.step(dt);
  // Read again after the step, so `assist` and outside readers get the new speed.
  speed = vehicle_.forwardSpeed();
  groundedWheels = 0;
  for (int i = 0; i < n; ++i) groundedWheels += vehicle_.wheel(i).grounded ? 1 : 0;
}

// The arcade touch: pressed down with speed for grip, and turned back upright when it tilts.
void DrivableCar::assist() {
  auto* body = object().get<physics::Rigidbody>();
  // Squaring makes it press down in reverse too; 4 at 25 m/s gives 2500 N, along world down
  // whatever the car's tilt.
  body->addForce({0, -downforce * speed * speed, 0});
  const Vec3 up = object().up();
  const Vec3 tilt = glm::cross(up, Vec3(0, 1, 0));  // axis and sine of the tilt
  Vec3 spin = body->angularVelocity;
  spin -= up * glm::dot(spin, up);  // leave the yaw alone: that is steering
  // Critically damped, so it settles without rocking.
  const float damping = 2.0f * std::sqrt(std::max(uprightAssist, 0.0f));
  // The pull follows the sine of the tilt, so it is greatest at 90 degrees. An assist of 6 gives a
  // damping of 2 * sqrt(6), about 4.9; acceleration mode makes both independent of mass.
  body->addTorque(tilt * uprightAssist - spin * damping, physics::ForceMode::Acceleration);
}

void DrivableCar::update() {
  // The smaller count covers frames before the first capture, when there is nothing to pose.
  const int n = std::min(vehicle_.wheelCount(), static_cast<int>(mounted_.size()));
  for (int i = 0; i < n; ++i) {
    Object* w = mounted_[static_cast<size_t>(i)].get();
    if (!w) continue;
    const physics::WheelState s = vehicle_.wheel(i);
    w->setLocalPosition(s.center);
    // Applied right to left: starting rotation, spin about the axle, then steering. Steering must
    // come last so that the axle turns with the wheel.
    w->setLocalRotation(glm::angleAxis(s.steering, Vec3(0, 1, 0)) * glm::angleAxis(s.rotation, Vec3(1, 0, 0)) *
                        wheelBase_[static_cast<size_t>(i)]);
  }
}

void DrivableCar::reflect() {
  Registry::get()
      .type<DrivableCar>("DrivableCar")
      .field("driven", &DrivableCar::driven)
      .field("wheels", &DrivableCar::wheels)
      .field("wheelRadius", &DrivableCar::wheelRadius)
      .field("suspensionRestLength", &DrivableCar::suspensionRestLength)
      .field("suspensionTravel", &DrivableCar::suspensionTravel)
      .field("suspensionStiffness", &DrivableCar::suspensionStiffness)
      .field("suspensionDamping", &DrivableCar::suspensionDamping)
      .field("suspensionRelaxation", &DrivableCar::suspensionRelaxation)
      .field("grip", &DrivableCar::grip)
      .field("rollInfluence", &DrivableCar::rollInfluence)
      .field("engineForce", &DrivableCar::engineForce)
      .field("reverseForce", &DrivableCar::reverseForce)
      .field("brakeForce", &DrivableCar::brakeForce)
      .field("coastDrag", &DrivableCar::coastDrag)
      .field("topSpeed", &DrivableCar::topSpeed)
      .field("reverseSpeed", &DrivableCar::reverseSpeed)
      .field("maxSteerAngle", &DrivableCar::maxSteerAngle)
      .field("steerAtTopSpeed", &DrivableCar::steerAtTopSpeed)
      .field("steerRate", &DrivableCar::steerRate)
      .field("downforce", &DrivableCar::downforce)
      .field("uprightAssist", &DrivableCar::uprightAssist)
      .field("brakeButton", &DrivableCar::brakeButton)
      .field("throttle", &DrivableCar::throttle)
      .field("steer", &DrivableCar::steer)
      .field("brake", &DrivableCar::brake)
      .field("speed", &DrivableCar::speed)
      .field("groundedWheels", &DrivableCar::groundedWheels)
      .op("setControls", &DrivableCar::setControls)
      .op("setDriven", &DrivableCar::setDriven);
}

}  // namespace bolt::kits::vehicle
