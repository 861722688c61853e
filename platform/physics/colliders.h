#pragma once
// Colliders: the shapes that objects collide, overlap and get hit by queries with.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/types.h"

namespace bolt {
class Object;
}

namespace bolt::physics {

class Rigidbody;

/// The primitive a collider stands for, in the object's local frame before scale; the world
/// compares it every step so that a field changed from a scene, the driver or game code
/// rebuilds the shape.
struct ShapeDesc {
  enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 size{1};         ///< box: full edge lengths
  float radius = 0.5f;  ///< sphere, capsule
  float height = 2.0f;  ///< capsule: total height, caps included
  int axis = 1;         ///< capsule: 0 = x, 1 = y, 2 = z
  Vec3 center{0};
  bool trigger = false;
  bool operator==(const ShapeDesc&) const = default;
};

/// Base of every collider. On an object with an enabled Rigidbody the first box, sphere or
/// capsule collider is that body's shape; every other collider follows its object, as a
/// kinematic collider when a body or a character mover on its object or above it carries it,
/// else as a static one. A trigger reports overlaps instead of blocking. Layers come from the object (`Object::layer`) and the world's layer matrix.
/// Lifetime: joins the world when enabled, leaves it when disabled or removed.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0};

  void onEnable() override;
  void onDisable() override;
  void destroyed() override;

  /// The current shape fields as the world compares and builds them.
  virtual ShapeDesc shapeDesc() const = 0;
  /// Whether the collider can be a rigid body's own shape (mesh colliders and character
  /// movers cannot: they are always static or kinematic).
  virtual bool canCarryBody() const { return true; }

  /// Stops (or, with `ignore` false, resumes) collisions and contact events between this
  /// collider and the first collider of `other`, from the next step on. Registered op.
  void IgnoreCollision(Object* other, bool ignore);

  /// The Rigidbody that moves this collider: the active one on its object or the nearest
  /// parent with one; null for a static collider.
  Rigidbody* attachedRigidbody() const;

  /// The collider's slot in the world while it is registered, else -1 (for the world only).
  int32_t worldId() const { return worldId_; }

  static void reflect();

 private:
  friend class PhysicsWorld;
  int32_t worldId_ = -1;
};

/// A box of `size` (full edge lengths) around `center`.
class BoxCollider : public Collider {
 public:
  Vec3 size{1};
  ShapeDesc shapeDesc() const override;
  static void reflect();
};

/// A sphere of `radius` around `center`; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ShapeDesc shapeDesc() const override;
  static void reflect();
};

/// A capsule along `axis` (0 x, 1 y, 2 z); `height` is the whole length, caps included, and
/// never less than the two caps.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int axis = 1;
  ShapeDesc shapeDesc() const override;
  static void reflect();
};

/// One solid box of a model's primitives, in the object's local frame.
struct MeshBox {
  Vec3 center{0};
  Vec3 size{1};
  Quat rotation{1, 0, 0, 0};
};

/// Static level geometry taken from a model's primitives: solid boxes plus a triangle soup
/// (`triangles` holds three corners per triangle). Never a body's shape. The world reads the
/// lists when the collider is built: after changing them, call `Rebuild`.
class MeshCollider : public Collider {
 public:
  std::vector<MeshBox> boxes;
  std::vector<Vec3> triangles;

  ShapeDesc shapeDesc() const override;
  bool canCarryBody() const override { return false; }
  /// Builds the shape again from the current lists. Registered op.
  void Rebuild();
  uint32_t geometryVersion() const { return geometryVersion_; }

  static void reflect();

 private:
  uint32_t geometryVersion_ = 0;
};

}  // namespace bolt::physics
