// The hinge joint and its motor: a turbine's fan that the lever switches on and off.
#include "tests/physics/physics_fixture.h"

namespace bolt::test {
namespace {

class Hinge : public PhysicsTest {
 public:
  /// A blade 3 long hinged to the world about z through its middle, with a motor that drives
  /// it at 180 degrees per second; angular drag makes it slow down once nothing drives it.
  HingeJoint* fan(bool motorOn) {
    Object* o = make("Fan", {0, 2, 0});
    boxCollider(o, {3, 0.2f, 0.2f});
    add<Rigidbody>(o, [](Rigidbody& r) { r.angularDrag = 2.0f; });
    return add<HingeJoint>(o, [&](HingeJoint& h) {
      h.axis = {0, 0, 1};
      h.useMotor = motorOn;
      h.motor = {180.0f, 50.0f};
    });
  }
};

TEST_F(Hinge, TheMotorTurnsTheFanAndCanBeSwitchedOnAndOff) {
  HingeJoint* h = fan(true);
  Object& blade = h->object();
  steps(50);
  EXPECT_NEAR(h->velocity, 180.0f, 1.0f);
  EXPECT_NEAR(glm::degrees(blade.get<Rigidbody>()->angularVelocity.z), 180.0f, 1.0f);
  EXPECT_NEAR(glm::length(blade.position() - Vec3(0, 2, 0)), 0.0f, 0.01f) << "the axle holds it up against gravity";
  const float before = h->angle;
  steps(10);
  const float turned = std::fmod(h->angle - before + 360.0f, 360.0f);
  EXPECT_NEAR(turned, 180.0f * 0.2f, 2.0f) << "36 degrees in a fifth of a second";

  h->useMotor = false;
  steps(50);
  EXPECT_LT(std::abs(h->velocity), 180.0f * 0.5f) << "nothing drives it: the drag slows it";

  h->SetMotor(true);
  steps(50);
  EXPECT_NEAR(h->velocity, 180.0f, 1.0f);
}

TEST_F(Hinge, AFanWithoutItsMotorStandsStillAndABadJointDoesNothing) {
  HingeJoint* still = fan(false);
  steps(50);
  EXPECT_NEAR(still->velocity, 0.0f, 0.5f);
  EXPECT_NEAR(still->object().position().y, 2.0f, 0.01f);

  // Without a body of its own the joint has nothing to hold; the object stays a plain collider.
  Object* loose = make("Loose", {10, 2, 0});
  auto* j = add<HingeJoint>(loose, [](HingeJoint& h) { h.useMotor = true; });
  steps(5);
  EXPECT_EQ(j->velocity, 0.0f);
  // Removing the body under a working joint is safe too.
  HingeJoint* h = fan(true);
  steps(5);
  h->object().removeComponent(h->object().get<Rigidbody>());
  steps(5);
  h->object().destroy();
  steps(5);
}

TEST_F(Hinge, ADoorHingedToAnotherBody) {
  // A frame (kinematic) carries a door hinged at its edge about y; the motor swings it open.
  Object* frame = make("Frame", {0, 1, 0});
  boxCollider(frame, {0.1f, 2, 0.1f});
  add<Rigidbody>(frame, [](Rigidbody& r) { r.isKinematic = true; });
  Object* door = make("Door", {0.6f, 1, 0});
  boxCollider(door, {1, 2, 0.05f});
  add<Rigidbody>(door, [](Rigidbody& r) { r.angularDrag = 0; });
  auto* h = add<HingeJoint>(door, [&](HingeJoint& j) {
    j.connectedBody = frame->ref();
    j.anchor = {-0.6f, 0, 0};
    j.axis = {0, 1, 0};
    j.useMotor = true;
    j.motor = {90.0f, 100.0f};
  });
  steps(25);  // half a second at 90 degrees per second
  EXPECT_NEAR(std::abs(h->angle), 45.0f, 3.0f);
  EXPECT_NEAR(glm::length(door->transformPoint({-0.6f, 0, 0}) - Vec3(0, 1, 0)), 0.0f, 0.01f)
      << "its edge stays on the frame";
}

}  // namespace
}  // namespace bolt::test
