// Rigid bodies: force modes, gravity, the kinematic switch, drag, and how bodies and their
// objects keep each other's pose.
#include "tests/physics/physics_fixture.h"

namespace bolt::test {
namespace {

class Bodies : public PhysicsTest {
 public:
  /// A weightless ball (no gravity) of the given mass, away from everything.
  Rigidbody* floating(float mass = 1.0f, Vec3 position = {0, 10, 0}) {
    Object* o = ball("Ball", position, 0.5f, mass);
    Rigidbody* rb = o->get<Rigidbody>();
    rb->useGravity = false;
    return rb;
  }
};

TEST_F(Bodies, ForceModesGiveTheExpectedVelocityAfterOneStep) {
  struct Case {
    const char* name;
    ForceMode mode;
    float expected;  // x velocity after one step for 4 units along x on a 2 kg body
  };
  const Case cases[] = {
      {"force: 4 N / 2 kg over 0.02 s", ForceMode::Force, 0.04f},
      {"acceleration: 4 m/s^2 over 0.02 s, whatever the mass", ForceMode::Acceleration, 0.08f},
      {"impulse: 4 Ns / 2 kg", ForceMode::Impulse, 2.0f},
      {"velocity change: 4 m/s as it is", ForceMode::VelocityChange, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* rb = floating(2.0f);
    rb->addForce({4, 0, 0}, c.mode);
    EXPECT_EQ(rb->velocity, Vec3(0)) << "nothing happens before the step";
    steps(1);
    EXPECT_NEAR(rb->velocity.x, c.expected, 1e-4f);
    EXPECT_NEAR(rb->velocity.y, 0.0f, 1e-6f);
    steps(1);
    EXPECT_NEAR(rb->velocity.x, c.expected, 1e-4f) << "the force was used up by its step";
    rb->object().destroy();
    engine.frame(0);
  }
}

TEST_F(Bodies, RegisteredOperationsTakeThreeNumbers) {
  struct Case {
    const char* op;
    Vec3 expected;
  };
  const Case cases[] = {
      {"AddForce", {0.02f, 0, 0}},
      {"AddAcceleration", {0.02f, 0, 0}},
      {"AddImpulse", {1, 0, 0}},
      {"AddVelocityChange", {1, 0, 0}},
      {"AddRelativeForce", {0, 0, -0.02f}},  // the object is turned 90 degrees about y: its x is world -z
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    Rigidbody* rb = floating();
    rb->object().setEulerAngles({0, 90, 0});
    const Arg args[] = {1.0f, 0.0f, 0.0f};
    ASSERT_EQ(rb->object().sendMessage(c.op, args), 1);
    steps(1);
    EXPECT_NEAR(glm::length(rb->velocity - c.expected), 0.0f, 1e-4f) << rb->velocity.x << " " << rb->velocity.z;
    rb->object().destroy();
    engine.frame(0);
  }
}

TEST_F(Bodies, TheGravityFlag) {
  Object* falling = ball("Falling", {0, 0, 0});
  Object* floatingBall = ball("Floating", {5, 0, 0});
  floatingBall->get<Rigidbody>()->useGravity = false;
  steps(50);  // one second
  EXPECT_NEAR(falling->get<Rigidbody>()->velocity.y, -9.81f, 1e-3f);
  EXPECT_NEAR(falling->position().y, -9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
  EXPECT_EQ(floatingBall->position(), Vec3(5, 0, 0));

  // Switched off in flight, the body keeps the speed it has.
  falling->get<Rigidbody>()->useGravity = false;
  steps(10);
  EXPECT_NEAR(falling->get<Rigidbody>()->velocity.y, -9.81f, 1e-3f);
  world->setGravity({0, 0, 0});
  floatingBall->get<Rigidbody>()->useGravity = true;
  steps(10);
  EXPECT_EQ(floatingBall->get<Rigidbody>()->velocity, Vec3(0)) << "the world's gravity is zero now";
}

TEST_F(Bodies, SwitchingKinematicOnDropsTheVelocity) {
  struct Case {
    const char* name;
    void (*on)(Rigidbody&);
    void (*off)(Rigidbody&);
  };
  const Case cases[] = {
      {"through setKinematic", [](Rigidbody& r) { r.setKinematic(true); }, [](Rigidbody& r) { r.setKinematic(false); }},
      {"through the field", [](Rigidbody& r) { r.isKinematic = true; }, [](Rigidbody& r) { r.isKinematic = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* o = ball("Ball", {0, 0, 0});
    Rigidbody* rb = o->get<Rigidbody>();
    rb->velocity = {3, 0, 0};
    rb->angularVelocity = {0, 2, 0};
    steps(10);
    ASSERT_LT(rb->velocity.y, -1.0f);
    c.on(*rb);
    steps(1);
    EXPECT_EQ(rb->velocity, Vec3(0));
    EXPECT_EQ(rb->angularVelocity, Vec3(0));
    const Vec3 held = o->position();
    steps(5);
    EXPECT_EQ(o->position(), held) << "a kinematic body does not move by itself";
    rb->addForce({100, 0, 0}, ForceMode::Impulse);
    steps(1);
    EXPECT_EQ(o->position(), held) << "nor does a force move it";
    // Switched off again (the missiles' RemoveForces), it starts from rest.
    c.off(*rb);
    steps(1);
    EXPECT_NEAR(rb->velocity.y, -9.81f * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity.x, 0.0f, 1e-6f);
    o->destroy();
    engine.frame(0);
  }
}

/// Remembers where its object stood in update and in fixed update.
class PoseRecorder : public Component {
 public:
  static void reflect() { Registry::get().type<PoseRecorder>("PoseRecorder"); }
  std::vector<float> inUpdate, inFixed;
  void update() override { inUpdate.push_back(object().position().y); }
  void fixedUpdate() override { inFixed.push_back(object().position().y); }
};

TEST_F(Bodies, DynamicBodiesWriteTheirPoseBackBeforeUpdate) {
  Object* o = ball("Ball", {0, 0, 0});
  auto* rec = add<PoseRecorder>(o);
  engine.frame(0.01f);  // no step yet
  engine.frame(0.01f);  // one step
  engine.frame(0.04f);  // two steps
  const float g = 9.81f, dt = 0.02f;
  ASSERT_EQ(rec->inUpdate.size(), 3u);
  EXPECT_EQ(rec->inUpdate[0], 0.0f);
  EXPECT_NEAR(rec->inUpdate[1], -g * dt * dt, 1e-6f);
  EXPECT_NEAR(rec->inUpdate[2], -g * dt * dt * 6, 1e-6f);
  ASSERT_EQ(rec->inFixed.size(), 3u);
  EXPECT_NEAR(rec->inFixed[2], -g * dt * dt * 3, 1e-6f) << "the second step of a frame sees the first one's result";
}

TEST_F(Bodies, BodiesFollowTheirObjects) {
  // A teleported dynamic body keeps its velocity.
  Rigidbody* moving = floating();
  moving->velocity = {5, 0, 0};
  steps(1);
  moving->object().setPosition({-20, 10, 0});
  steps(1);
  EXPECT_NEAR(moving->object().position().x, -20 + 0.1f, 1e-4f);
  EXPECT_NEAR(moving->velocity.x, 5.0f, 1e-4f);

  // A kinematic body, and a collider without a body, are where their objects are, for the
  // world's queries too.
  Object* platform = wall("Platform", {0, 0, 0}, {2, 0.2f, 2});
  add<Rigidbody>(platform, [](Rigidbody& r) { r.isKinematic = true; });
  Object* post = wall("Post", {0, 0, 5}, {0.5f, 4, 0.5f});
  steps(1);
  platform->setPosition({30, 1, 0});
  post->setPosition({30, 0, 5});
  steps(1);
  auto hit = world->raycast({30, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), platform);
  EXPECT_NEAR(hit->point.y, 1.1f, 1e-4f);
  auto side = world->raycast({20, 0, 5}, {1, 0, 0});
  ASSERT_TRUE(side);
  EXPECT_EQ(&side->collider->object(), post);
}

TEST_F(Bodies, DragMassRotationAndSleep) {
  Rigidbody* dragged = floating(1.0f, {0, 10, 0});
  dragged->drag = 1.0f;
  dragged->velocity = {10, 0, 0};
  steps(1);
  EXPECT_NEAR(dragged->velocity.x, 10.0f / (1.0f + 0.02f), 1e-3f) << "drag takes drag * dt of the speed per step";

  Rigidbody* heavy = floating(1.0f, {10, 10, 0});
  heavy->mass = 4.0f;  // changed at run time
  heavy->addForce({4, 0, 0}, ForceMode::Impulse);
  steps(1);
  EXPECT_NEAR(heavy->velocity.x, 1.0f, 1e-4f);

  Rigidbody* spun = floating(1.0f, {20, 10, 0});
  spun->angularDrag = 0;
  spun->addTorque({0, 1, 0}, ForceMode::Impulse);  // a 1 kg ball of radius 0.5 has inertia 0.1
  steps(1);
  EXPECT_NEAR(spun->angularVelocity.y, 10.0f, 1e-3f);
  Rigidbody* frozen = floating(1.0f, {30, 10, 0});
  frozen->freezeRotation = true;
  frozen->addTorque({0, 1, 0}, ForceMode::Impulse);
  steps(1);
  EXPECT_EQ(frozen->angularVelocity, Vec3(0));

  ground();
  Object* resting = ball("Resting", {40, 0.5f, 0});
  steps(200);
  EXPECT_TRUE(resting->get<Rigidbody>()->isSleeping());
  EXPECT_NEAR(resting->position().y, 0.5f, 0.02f);
  resting->get<Rigidbody>()->addForce({0, 5, 0}, ForceMode::VelocityChange);
  steps(1);
  EXPECT_FALSE(resting->get<Rigidbody>()->isSleeping());
  EXPECT_GT(resting->position().y, 0.55f);
}

TEST_F(Bodies, ShapesAndBodiesOnTheSameObject) {
  ground();
  // The collider's centre is the body's centre: the object rests one unit below the ball.
  Object* offset = make("Offset", {0, 3, 0});
  add<SphereCollider>(offset, [](SphereCollider& s) { s.center = {0, 1, 0}; });
  add<Rigidbody>(offset);
  // Added body first, collider second: the same body in the end.
  Object* late = make("Late", {5, 3, 0});
  add<Rigidbody>(late);
  add<BoxCollider>(late);
  // A collider on a child rides along with the body above it and never touches it.
  Object* flag = make("Flag", {5, 4, 0}, late);
  BoxCollider* flagBox = boxCollider(flag, {0.2f, 1, 0.2f});
  // A body without a collider falls through everything.
  Object* ghost = make("Ghost", {10, 3, 0});
  add<Rigidbody>(ghost);
  steps(150);
  EXPECT_NEAR(offset->position().y, -0.5f, 0.03f);
  EXPECT_NEAR(late->position().y, 0.5f, 0.03f);
  EXPECT_LT(ghost->position().y, -10.0f);
  EXPECT_EQ(flagBox->attachedRigidbody(), late->get<Rigidbody>());
  EXPECT_EQ(engine.find("Ground")->get<Collider>()->attachedRigidbody(), nullptr);
  auto hit = world->raycast({5, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, flagBox);
  EXPECT_NEAR(hit->point.y, 2.0f, 0.05f) << "the flag came down with the box, a unit and a half above it";
}

}  // namespace
}  // namespace bolt::test
