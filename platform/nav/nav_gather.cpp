#include "platform/nav/nav_gather.h"

#include "platform/physics/static_geometry.h"

namespace bolt::nav {

NavBuildInput gatherStaticGeometry(const Object& root) {
  physics::StaticGeometry geometry;
  physics::collectStaticGeometry(root, geometry);
  NavBuildInput in;
  in.vertices = std::move(geometry.vertices);
  in.triangles = std::move(geometry.triangles);
  in.boxes.reserve(geometry.boxes.size());
  for (const physics::StaticBox& b : geometry.boxes) in.boxes.push_back({b.center, b.halfExtents, b.rotation});
  return in;
}

}  // namespace bolt::nav
