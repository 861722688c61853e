/*
 * Keeps a Bullet hinge constraint in step with each enabled joint. The component's hooks only
 * register, disable or free a slot in the world; the constraint itself is built in syncJoints,
 * which physicsStep runs after syncBeforeStep and before Bullet steps. readJoints then copies
 * angle and spin from the constraint into the component's fields.
 */
#include "platform/physics/hinge_joint.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_state.h"

namespace bolt::physics {

void HingeJoint::onEnable() {
  if (PhysicsWorld* w = worldOf(engine())) w->jointEnabled(*this);
}

void HingeJoint::onDisable() {
  if (PhysicsWorld* w = worldOf(engine())) w->jointDisabled(*this);
}

void HingeJoint::destroyed() {
  if (PhysicsWorld* w = worldOf(engine())) w->jointRemoved(*this);
}

// The world's side: constraints built from the joints, motors applied every step.

void PhysicsWorld::syncJoints(float dt) {
  State& s = *s_;
  auto bodyOf = [&](const Object* o) -> btRigidBody* {
    Rigidbody* rb = o ? o->get<Rigidbody>() : nullptr;
    if (!rb || rb->worldId_ < 0) return nullptr;
    return s.bodies[static_cast<size_t>(rb->worldId_)].body.get();
  };
  for (JointSlot& j : s.joints) {
    // Freed slots have a null joint, and jointDisabled has already dropped a disabled joint's
    // constraint.
    if (!j.joint || !j.joint->isActiveAndEnabled()) continue;
    HingeJoint& h = *j.joint;
    btRigidBody* a = bodyOf(j.object);
    const Object* other = h.connectedBody.isNull() ? nullptr : engine_.resolve(h.connectedBody);
    btRigidBody* b = bodyOf(other);
    // A null b is fine only when no other object is named: that hinges to the world.
    if (!a || (other && !b) || a == b) {
      if (j.constraint) s.world.removeConstraint(j.constraint.get());
      j.constraint.reset();
      j.a = j.b = nullptr;
      continue;
    }
    if (j.dirty || !j.constraint || j.a != a || j.b != b) {
      // The world holds a raw pointer, so the old constraint must leave it before being replaced
      // below.
      if (j.constraint) s.world.removeConstraint(j.constraint.get());
      const BodySlot& slot = s.bodies[static_cast<size_t>(j.object->get<Rigidbody>()->worldId_)];
      // From the object's frame to the body's: anchor x = 1 at scale 2, with an unrotated offset
      // of 0.5 along x, gives 2 - 0.5 = 1.5.
      const btVector3 pivotA = slot.offset.inverse() * toBt(h.anchor * j.object->lossyScale());
      btVector3 axisA = toBt(h.axis);
      // Normalizing a zero axis would divide by zero.
      if (axisA.length2() < 1e-12f) axisA.setValue(1, 0, 0);
      axisA.normalize();
      if (b) {
        const btVector3 pivotWorld = a->getWorldTransform() * pivotA;
        const btVector3 axisWorld = a->getWorldTransform().getBasis() * axisA;
        const btVector3 pivotB = b->getWorldTransform().inverse() * pivotWorld;
        const btVector3 axisB = b->getWorldTransform().getBasis().transpose() * axisWorld;
        j.constraint = std::make_unique<btHingeConstraint>(*a, *b, pivotA, pivotB, axisA, axisB);
      } else {
        j.constraint = std::make_unique<btHingeConstraint>(*a, pivotA, axisA);
      }
      // True stops the two linked bodies from colliding with each other.
      s.world.addConstraint(j.constraint.get(), true);
      j.a = a;
      j.b = b;
      j.dirty = false;
      j.motorOn = !h.useMotor;  // forces the motor settings below
    }
    if (h.useMotor != j.motorOn || h.motor.targetVelocity != j.target || h.motor.force != j.force) {
      j.motorOn = h.useMotor;
      j.target = h.motor.targetVelocity;
      j.force = h.motor.force;
      a->activate(true);  // a sleeping fan must feel the motor switched off as well as on
    }
    // Impulse per step, so the motor is set every step in case the step length changed.
    j.constraint->enableAngularMotor(h.useMotor, glm::radians(h.motor.targetVelocity), std::max(h.motor.force, 0.0f) * dt);
    // Bullet does not simulate sleeping bodies, so a running motor keeps both ends awake.
    if (h.useMotor) {
      a->activate(true);
      if (b) b->activate(true);
    }
  }
}

void PhysicsWorld::readJoints() {
  for (JointSlot& j : s_->joints) {
    if (!j.constraint) continue;
    HingeJoint& h = *j.joint;
    h.angle = glm::degrees(static_cast<float>(j.constraint->getHingeAngle()));
    // Bullet's hinge turns about the z axis of its frame, hence column 2, rotated here into world
    // space.
    const btVector3 axis = j.a->getWorldTransform().getBasis() * j.constraint->getAFrame().getBasis().getColumn(2);
    btVector3 spin = j.a->getAngularVelocity();
    if (j.b) spin -= j.b->getAngularVelocity();
    h.velocity = glm::degrees(static_cast<float>(spin.dot(axis)));
  }
}

}  // namespace bolt::physics
