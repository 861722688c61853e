#pragma once
// CharacterMover: the kinematic capsule that heroes walk with.
#include <cstdint>

#include "platform/physics/colliders.h"

namespace bolt::physics {

/// What the last move touched; bits of `CharacterMover::collisionFlags`.
enum CollisionFlag : int { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

/// An upright capsule that moves only when told to, sliding along what it hits: it climbs
/// steps up to `stepOffset`, walks slopes up to `slopeLimit` degrees and treats steeper ones
/// as walls. It applies no gravity of its own (callers add it to the displacement). Dynamic
/// bodies and triggers see it as a kinematic collider; it never pushes bodies itself.
/// `isTrigger` is ignored: a mover always blocks.
class CharacterMover : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;
  /// Gap kept between the capsule and what it touches, so the next move starts free.
  float skinWidth = 0.02f;
  /// Moves shorter than this do nothing (and keep the grounded state).
  float minMoveDistance = 0.0001f;
  /// Read: the last move ended standing on walkable ground.
  bool isGrounded = false;
  /// Read: CollisionFlag bits of the last move.
  int collisionFlags = kCollidedNone;

  ShapeDesc shapeDesc() const override;
  bool canCarryBody() const override { return false; }

  /// Moves the object by `displacement` (world units) at once, with collisions, and returns
  /// the CollisionFlag bits. Without a physics world the object moves freely.
  int move(Vec3 displacement);
  /// Registered op: `Move(x, y, z)` answers the CollisionFlag bits.
  int Move(float x, float y, float z) { return move({x, y, z}); }

  static void reflect();
};

}  // namespace bolt::physics
