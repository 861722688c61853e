/*
 * Turns the static colliders of one or more object trees into navmesh build input: the collected
 * vertex and triangle lists move across, boxes are copied field by field, and the single-root form
 * passes a one-element array.
 */
#include "platform/nav/nav_gather.h"

#include "platform/physics/static_geometry.h"

namespace bolt::nav {

NavBuildInput gatherStaticGeometry(const Object& root) {
  const Object* one[] = {&root};
  return gatherStaticGeometry(one);
}

NavBuildInput gatherStaticGeometry(std::span<const Object* const> roots) {
  physics::StaticGeometry geometry;
  for (const Object* root : roots) physics::collectStaticGeometry(*root, geometry);
  NavBuildInput in;
  in.vertices = std::move(geometry.vertices);
  in.triangles = std::move(geometry.triangles);
  in.boxes.reserve(geometry.boxes.size());
  for (const physics::StaticBox& b : geometry.boxes) in.boxes.push_back({b.center, b.halfExtents, b.rotation});
  return in;
}

}  // namespace bolt::nav
