/*
 * Gathers forces for a body and tells the physics world when it is enabled, disabled or destroyed.
 * These notices look the world up through the engine and are skipped when there is none. Forces
 * and torques go into one sum per mode, since mass enters each differently, and wait there for the
 * next step.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace bolt::physics {

void Rigidbody::onEnable() {
  if (PhysicsWorld* w = worldOf(engine())) w->bodyEnabled(*this);
}

void Rigidbody::onDisable() {
  if (PhysicsWorld* w = worldOf(engine())) w->bodyDisabled(*this);
}

void Rigidbody::destroyed() {
  if (PhysicsWorld* w = worldOf(engine())) w->bodyRemoved(*this);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
  }
  hasPending_ = true;
}

// Turned into world axes now, so a force stored this way does not follow later turns of the
// object.
void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) { addForce(object().rotation() * force, mode); }

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
    case ForceMode::VelocityChange: pendingAngularVelocityChange_ += torque; break;
  }
  hasPending_ = true;
}

// Writing isKinematic directly skips this clearing. Switching off changes the flag and nothing
// else.
void Rigidbody::setKinematic(bool on) {
  if (on) {
    velocity = Vec3(0);
    angularVelocity = Vec3(0);
    pendingForce_ = pendingAcceleration_ = pendingImpulse_ = pendingVelocityChange_ = Vec3(0);
    pendingTorque_ = pendingAngularAcceleration_ = pendingAngularImpulse_ = pendingAngularVelocityChange_ = Vec3(0);
    hasPending_ = false;
  }
  isKinematic = on;
}

bool Rigidbody::isSleeping() const {
  const PhysicsWorld* w = worldOf(engine());
  return w && w->bodySleeping(*this);
}

void Rigidbody::wakeUp() {
  if (PhysicsWorld* w = worldOf(engine())) w->wakeBody(*this);
}

}  // namespace bolt::physics
