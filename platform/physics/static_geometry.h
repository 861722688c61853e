#pragma once
// The static solid geometry of a part of the scene, in world space (what a navmesh is built from).
#include <vector>

#include "platform/core/types.h"

namespace bolt {
class Object;
}

namespace bolt::physics {

/// A solid box in world space.
struct StaticBox {
  Vec3 center{0};
  Vec3 halfExtents{0.5f};
  Quat rotation{1, 0, 0, 0};
};

/// Triangles (three indices into `vertices` each, in the order the mesh gave them) plus boxes.
struct StaticGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  std::vector<StaticBox> boxes;
};

/// Appends the colliders at and below `root` that stand still and block: active and enabled,
/// not triggers, with no active Rigidbody or CharacterMover on their object or above it.
/// Boxes stay boxes; spheres and capsules become the boxes around them; mesh colliders give
/// their boxes and triangles. Reads the components alone, so it works before any step.
void collectStaticGeometry(const Object& root, StaticGeometry& out);

}  // namespace bolt::physics
