/*
 * Runs a car on Bullet's raycast vehicle, attached to the Bullet body that the world keeps for a
 * Rigidbody. bind finds that body and keeps or rebuilds the vehicle, control stores a command per
 * wheel, and step hands the commands to Bullet, whose ray tests come back through
 * WheelRays::castRay. Wheel poses and speed are then read from what that step left. Call bind
 * first: it sizes the command list, and control ignores wheels outside it.
 */
#include "platform/physics/raycast_vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <vector>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_rays.h"
#include "platform/physics/world_state.h"

namespace bolt::physics {

// The slot must point back at this very Rigidbody, so an id whose slot now serves another one
// gives null. comFrame is written on success alone.
btRigidBody* PhysicsWorld::bulletBody(const Rigidbody& rb, btTransform* comFrame) {
  if (rb.worldId() < 0 || static_cast<size_t>(rb.worldId()) >= s_->bodies.size()) return nullptr;
  BodySlot& b = s_->bodies[static_cast<size_t>(rb.worldId())];
  if (!b.body || b.rb != &rb) return nullptr;
  if (comFrame) *comFrame = b.offset;
  return b.body.get();
}

// Null means the wheel hangs in the air, and leaves result untouched. Otherwise Bullet turns the
// hit fraction into a spring length: with rest length 0.3 and radius 0.35 the ray is 0.65 long, so
// a fraction of 0.8 gives 0.52 - 0.35 = 0.17.
void* WheelRays::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  struct Nearest : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* skip = nullptr;
    Nearest(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
    // Filtering here, before a hit is recorded, lets the ray go on to the ground behind a trigger
    // or the chassis.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return co != skip && co->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
    }
  } hit(from, to);
  hit.skip = chassis;
  world->rayTest(from, to, hit);
  if (!hit.hasHit()) return nullptr;
  result.m_hitPointInWorld = hit.m_hitPointWorld;
  result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
  result.m_distFraction = hit.m_closestHitFraction;
  return const_cast<btCollisionObject*>(hit.m_collisionObject);
}

// Named, not anonymous: Impl (a member of a class with linkage) holds it.
namespace vehicle_detail {

struct WheelCommand {
  float steering = 0, engine = 0, brake = 0;
};

}  // namespace vehicle_detail

// The vehicle keeps a pointer to rays, so rays is declared before car and outlives it on
// destruction. body belongs to the world, not to this struct.
struct RaycastVehicle::Impl {
  WheelRays rays;
  std::unique_ptr<btRaycastVehicle> car;
  btRigidBody* body = nullptr;
  btTransform comFrame = btTransform::getIdentity();
  std::vector<WheelMount> mounts;
  Suspension suspension;
  std::vector<vehicle_detail::WheelCommand> commands;
  float speed = 0;

  bool sameSetup(btRigidBody* b, const btTransform& frame, std::span<const WheelMount> wheels, const Suspension& s) const {
    // Values are compared exactly, so the slightest change means a rebuild. The size check comes
    // first to keep mounts[i] in range.
    if (!car || b != body || !(frame == comFrame) || !(s == suspension) || wheels.size() != mounts.size()) return false;
    for (size_t i = 0; i < wheels.size(); ++i)
      if (wheels[i].center != mounts[i].center || wheels[i].steers != mounts[i].steers) return false;
    return true;
  }

  void build(btCollisionWorld& world, btRigidBody& b, const btTransform& frame, std::span<const WheelMount> wheels,
             const Suspension& s) {
    // Read before the old car is replaced. Rolls are carried over by index; added wheels start at
    // zero.
    std::vector<float> spin;
    if (car)
      for (int i = 0; i < car->getNumWheels(); ++i) spin.push_back(static_cast<float>(car->getWheelInfo(i).m_rotation));
    rays.world = &world;
    rays.chassis = &b;
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = s.stiffness;
    tuning.m_suspensionCompression = s.compressionDamping;
    tuning.m_suspensionDamping = s.relaxationDamping;
    // Bullet wants centimetres here: 0.2 m becomes 20.
    tuning.m_maxSuspensionTravelCm = s.travel * 100.0f;
    tuning.m_frictionSlip = s.grip;
    // Bumps and landings may press far harder than the car's weight; an unbounded spring would not.
    tuning.m_maxSuspensionForce = 20.0f * 9.81f / std::max(static_cast<float>(b.getInvMass()), 1e-6f);
    car = std::make_unique<btRaycastVehicle>(tuning, &b, &rays);
    car->setCoordinateSystem(0, 1, 2);
    const btTransform toChassis = frame.inverse();
    for (size_t i = 0; i < wheels.size(); ++i) {
      // A mount's centre is given at rest length, so the spring starts that much higher: centre
      // height 0.4 with rest length 0.3 puts its top at 0.7.
      const btVector3 connection = toChassis * toBt(wheels[i].center + Vec3(0, s.restLength, 0));
      btWheelInfo& w = car->addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0), s.restLength, s.radius,
                                     tuning, wheels[i].steers);
      w.m_rollInfluence = s.rollInfluence;
      if (i < spin.size()) w.m_rotation = spin[i];
    }
    body = &b;
    comFrame = frame;
    mounts.assign(wheels.begin(), wheels.end());
    suspension = s;
    // Remaining wheels hold their last command through a rebuild; new ones start at zero.
    commands.resize(wheels.size());
  }
};

RaycastVehicle::RaycastVehicle() : impl_(std::make_unique<Impl>()) {}
RaycastVehicle::~RaycastVehicle() = default;

bool RaycastVehicle::bind(PhysicsWorld& world, Rigidbody& chassis, std::span<const WheelMount> wheels,
                          const Suspension& suspension) {
  Impl& m = *impl_;
  btTransform frame;
  btRigidBody* body = chassis.isActiveAndEnabled() && !chassis.isKinematic ? world.bulletBody(chassis, &frame) : nullptr;
  if (!body || wheels.empty()) {
    m.car.reset();  // the old body may be gone: never touch it again
    m.body = nullptr;
    return false;
  }
  if (!m.sameSetup(body, frame, wheels, suspension)) m.build(world.bulletWorld(), *body, frame, wheels, suspension);
  return true;
}

// Only stores the command, which stays in force for every step until replaced. A negative brake
// counts as zero.
void RaycastVehicle::control(int wheel, float steering, float engineForce, float brakeForce) {
  if (wheel < 0 || static_cast<size_t>(wheel) >= impl_->commands.size()) return;
  impl_->commands[static_cast<size_t>(wheel)] = {steering, engineForce, std::max(brakeForce, 0.0f)};
}

void RaycastVehicle::step(float dt) {
  Impl& m = *impl_;
  if (!m.car || dt <= 0) return;
  for (int i = 0; i < m.car->getNumWheels(); ++i) {
    const vehicle_detail::WheelCommand& c = m.commands[static_cast<size_t>(i)];
    m.car->setSteeringValue(m.mounts[static_cast<size_t>(i)].steers ? c.steering : 0.0f, i);
    // Engine force goes in as newtons because Bullet multiplies it by the step itself. The brake
    // is converted here: 3000 N over 0.02 s becomes 60 newton seconds.
    m.car->applyEngineForce(c.engine, i);
    // Bullet takes the brake as the most rolling impulse a wheel may give in one step.
    m.car->setBrake(c.brake * dt, i);
  }
  m.car->updateVehicle(dt);
  m.speed = static_cast<float>(m.car->getCurrentSpeedKmHour()) / 3.6f;
}

float RaycastVehicle::forwardSpeed() const { return impl_->car ? impl_->speed : 0.0f; }

int RaycastVehicle::wheelCount() const { return impl_->car ? impl_->car->getNumWheels() : 0; }

WheelState RaycastVehicle::wheel(int i) const {
  const Impl& m = *impl_;
  if (!m.car || i < 0 || i >= m.car->getNumWheels()) return {};
  const btWheelInfo& w = m.car->getWheelInfo(i);
  // Reverses the placement in build: a top at 0.7 minus a spring length of 0.3 is 0.4 again.
  // comFrame then leads back to the object's frame.
  const btVector3 hub = w.m_chassisConnectionPointCS + w.m_wheelDirectionCS * w.m_raycastInfo.m_suspensionLength;
  return {toGlm(m.comFrame * hub), static_cast<float>(w.m_steering), static_cast<float>(w.m_rotation),
          w.m_raycastInfo.m_isInContact};
}

void RaycastVehicle::wake() {
  if (impl_->car) impl_->body->activate(true);
}

}  // namespace bolt::physics
