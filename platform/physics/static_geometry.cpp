/*
 * Walks an object tree and copies its standing, solid colliders into world-space boxes and
 * triangles. collect goes down from the root, carries tells whether an object moves its colliders,
 * and addCollider turns one collider into shapes. Results are appended, so several roots can share
 * one StaticGeometry.
 */
#include "platform/physics/static_geometry.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"

namespace bolt::physics {

namespace {

// An object whose colliders move with it: one with a body, or a character mover.
bool carries(const Object& o) {
  for (const auto& c : o.components())
    if ((dynamic_cast<const Rigidbody*>(c.get()) || dynamic_cast<const CharacterMover*>(c.get())) && c->isActiveAndEnabled())
      return true;
  return false;
}

void addCollider(const Object& o, const Collider& c, StaticGeometry& out) {
  const ShapeDesc d = c.shapeDesc();
  const Quat rotation = o.rotation();
  const Vec3 scale = o.lossyScale();
  const Vec3 center = o.transformPoint(d.center);
  switch (d.kind) {
    case ShapeDesc::Kind::Box: out.boxes.push_back({center, glm::abs(d.size * scale) * 0.5f, rotation}); break;
    case ShapeDesc::Kind::Sphere: {
      const Vec3 s = glm::abs(scale);
      // Under uneven scale the largest axis sets the radius: radius 1 at scale (1, 2, 1) gives
      // half extents of 2.
      out.boxes.push_back({center, Vec3(d.radius * std::max({s.x, s.y, s.z})), rotation});
      break;
    }
    case ShapeDesc::Kind::Capsule: {
      const Vec3 s = glm::abs(scale);
      const int axis = std::clamp(d.axis, 0, 2);
      const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      Vec3 half(d.radius * across);
      // Radius 0.5 and height 2 give a half length of 1. At height 0.6 the half would be 0.3, less
      // than the round ends need, so the radius takes over.
      half[axis] = std::max(d.height * s[axis] * 0.5f, half[axis]);
      out.boxes.push_back({center, half, rotation});
      break;
    }
    case ShapeDesc::Kind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      for (const MeshBox& b : mesh.boxes)
        out.boxes.push_back({o.transformPoint(d.center + b.center), glm::abs(b.size * scale) * 0.5f, rotation * b.rotation});
      // Drops an unfinished last triangle: 8 points count as 6.
      const size_t corners = mesh.triangles.size() / 3 * 3;
      for (size_t i = 0; i < corners; ++i) {
        // The index is taken before the push, so it names the new vertex even when out already
        // holds others.
        out.triangles.push_back(static_cast<int>(out.vertices.size()));
        out.vertices.push_back(o.transformPoint(d.center + mesh.triangles[i]));
      }
      break;
    }
  }
}

void collect(const Object& o, bool carried, StaticGeometry& out) {
  if (!o.activeInHierarchy()) return;
  // Once true, this stays true for the whole subtree.
  carried = carried || carries(o);
  if (!carried)
    for (const auto& comp : o.components()) {
      const auto* c = dynamic_cast<const Collider*>(comp.get());
      if (!c || !c->isActiveAndEnabled() || c->isTrigger) continue;
      addCollider(o, *c, out);
    }
  for (const Object* child : o.children()) collect(*child, carried, out);
}

}  // namespace

void collectStaticGeometry(const Object& root, StaticGeometry& out) {
  bool carried = false;
  // A moving object above root carries it too, and collect itself never looks upward.
  for (const Object* p = root.parent(); p && !carried; p = p->parent()) carried = carries(*p);
  collect(root, carried, out);
}

}  // namespace bolt::physics
