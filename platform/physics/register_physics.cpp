/*
 * Describes the physics component types to the Registry: each reflect enters its type's fields and
 * operations under string names, and registerPhysicsTypes runs them all. The strings are the names
 * seen from outside, so a member can be renamed in C++ while its string stays. A new type needs
 * both its own reflect and a call in registerPhysicsTypes.
 */
#include "platform/physics/register_physics.h"

#include "platform/core/registry.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/colliders.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"

namespace bolt::physics {

// Runs again from each derived collider's reflect, six times in one registerPhysicsTypes call, so
// nothing here may depend on running once.
void Collider::reflect() {
  Registry::get()
      .type<Collider>("Collider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .op("IgnoreCollision", &Collider::IgnoreCollision);
}

// Entering the base first lets this be called alone, without registerPhysicsTypes, and still have
// Collider in the registry.
void BoxCollider::reflect() {
  Collider::reflect();
  Registry::get().type<BoxCollider>("BoxCollider").base<Collider>().field("size", &BoxCollider::size);
}

void SphereCollider::reflect() {
  Collider::reflect();
  Registry::get().type<SphereCollider>("SphereCollider").base<Collider>().field("radius", &SphereCollider::radius);
}

// axis is an index, with 0 for x, 1 for y and 2 for z, and height is the full length with both
// round ends.
void CapsuleCollider::reflect() {
  Collider::reflect();
  Registry::get()
      .type<CapsuleCollider>("CapsuleCollider")
      .base<Collider>()
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("axis", &CapsuleCollider::axis);
}

// MeshBox is entered as a record, not a component type, and comes before the type whose boxes
// field holds it.
void MeshCollider::reflect() {
  Collider::reflect();
  Registry::get()
      .record<MeshBox>("MeshBox")
      .field("center", &MeshBox::center)
      .field("size", &MeshBox::size)
      .field("rotation", &MeshBox::rotation);
  Registry::get()
      .type<MeshCollider>("MeshCollider")
      .base<Collider>()
      .field("boxes", &MeshCollider::boxes)
      .field("triangles", &MeshCollider::triangles)
      .op("Rebuild", &MeshCollider::Rebuild);
}

// Registered as a Collider, so isTrigger, center and IgnoreCollision come from the base and are
// not repeated here.
void CharacterMover::reflect() {
  Collider::reflect();
  Registry::get()
      .type<CharacterMover>("CharacterMover")
      .base<Collider>()
      .field("radius", &CharacterMover::radius)
      .field("height", &CharacterMover::height)
      .field("stepOffset", &CharacterMover::stepOffset)
      .field("slopeLimit", &CharacterMover::slopeLimit)
      .field("skinWidth", &CharacterMover::skinWidth)
      .field("minMoveDistance", &CharacterMover::minMoveDistance)
      .field("isGrounded", &CharacterMover::isGrounded)
      .field("collisionFlags", &CharacterMover::collisionFlags)
      .op("Move", &CharacterMover::Move);
}

// The force operations bind the capitalised wrappers, which take plain numbers and fix the
// ForceMode, in place of addForce with its Vec3. Waiting forces and worldId are not entered, being
// state of the running world.
void Rigidbody::reflect() {
  Registry::get()
      .type<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("freezeRotation", &Rigidbody::freezeRotation)
      .field("canSleep", &Rigidbody::canSleep)
      .field("velocity", &Rigidbody::velocity)
      .field("angularVelocity", &Rigidbody::angularVelocity)
      .op("AddForce", &Rigidbody::AddForce)
      .op("AddImpulse", &Rigidbody::AddImpulse)
      .op("AddVelocityChange", &Rigidbody::AddVelocityChange)
      .op("AddAcceleration", &Rigidbody::AddAcceleration)
      .op("AddRelativeForce", &Rigidbody::AddRelativeForce)
      .op("AddTorque", &Rigidbody::AddTorque)
      .op("SetKinematic", &Rigidbody::SetKinematic)
      .op("WakeUp", &Rigidbody::WakeUp)
      .op("IsSleeping", &Rigidbody::isSleeping);
}

void HingeJoint::reflect() {
  Registry::get()
      .record<JointMotor>("JointMotor")
      .field("targetVelocity", &JointMotor::targetVelocity)
      .field("force", &JointMotor::force);
  Registry::get()
      .type<HingeJoint>("HingeJoint")
      .field("connectedBody", &HingeJoint::connectedBody)
      .field("anchor", &HingeJoint::anchor)
      .field("axis", &HingeJoint::axis)
      .field("useMotor", &HingeJoint::useMotor)
      .field("motor", &HingeJoint::motor)
      .field("angle", &HingeJoint::angle)
      .field("velocity", &HingeJoint::velocity)
      .op("SetMotor", &HingeJoint::SetMotor);
}

void registerPhysicsTypes() {
  Collider::reflect();
  BoxCollider::reflect();
  SphereCollider::reflect();
  CapsuleCollider::reflect();
  MeshCollider::reflect();
  CharacterMover::reflect();
  Rigidbody::reflect();
  HingeJoint::reflect();
}

}  // namespace bolt::physics
