#pragma once
// Registration of the physics component types, for scene files and the driver.

namespace bolt::physics {

/// Registers Collider (abstract), BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
/// CharacterMover, Rigidbody and HingeJoint with their fields and operations. Safe to call twice.
void registerPhysicsTypes();

}  // namespace bolt::physics
