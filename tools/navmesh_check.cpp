/*
 * Builds the navmeshes of a level's surfaces and measures how far walking objects stand from them.
 * Both entry points visit the whole tree under one root and turn failures into report lines.
 * Meshes have to be built first, since the placement check only searches those it is given.
 */
#include "tools/navmesh_check.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "platform/core/object.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_gather.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_surface.h"

namespace bolt::tools {

namespace {

template <class F>
void eachObject(const Object& o, F&& f) {
  f(o);
  for (const Object* child : o.children()) eachObject(*child, f);
}

// Path and spawn points carry no agent but are held to the same reach, being picked out by tag
// alone.
bool walksTheMesh(const Object& o) {
  return o.get<nav::NavAgent>() || o.tag() == "PathPoint" || o.tag() == "SpawnPoint";
}

/// The nearest mesh point to `p` over every mesh, searched out to a distance that still names
/// a clear figure when the object is far off.
std::optional<Vec3> nearestOnAny(const std::vector<std::shared_ptr<nav::NavMesh>>& meshes, Vec3 p, Vec3 half) {
  // Stays empty when no mesh has a hit in the box; on equal distances the earlier mesh wins.
  std::optional<Vec3> best;
  for (const auto& mesh : meshes)
    if (auto hit = mesh->nearest(p, half); hit && (!best || glm::distance(hit->position, p) < glm::distance(*best, p)))
      best = hit->position;
  return best;
}

bool withinReach(Vec3 p, Vec3 onMesh, NavReach reach) {
  const float across = std::hypot(onMesh.x - p.x, onMesh.z - p.z);
  return across <= reach.across && std::abs(onMesh.y - p.y) <= reach.up;
}

}  // namespace

std::vector<std::shared_ptr<nav::NavMesh>> buildLevelMeshes(const Object& root, const std::string& file,
                                                            std::vector<std::string>& problems) {
  std::vector<std::shared_ptr<nav::NavMesh>> meshes;
  eachObject(root, [&](const Object& o) {
    const auto* surface = o.get<nav::NavSurface>();
    if (!surface) return;
    // A surface that fails to build adds a problem and the walk goes on to the others.
    auto built = nav::buildNavMesh(nav::gatherStaticGeometry(o), surface->settings());
    if (built) meshes.push_back(std::move(*built));
    else problems.push_back(fmt::format("{}: {}: no navmesh: {}", file, o.path(), built.error()));
  });
  return meshes;
}

std::vector<std::string> navPlacementProblems(const Object& root, const std::string& file,
                                              const std::vector<std::shared_ptr<nav::NavMesh>>& meshes,
                                              NavReach reach) {
  std::vector<std::string> problems;
  eachObject(root, [&](const Object& o) {
    if (!walksTheMesh(o)) return;
    const Vec3 p = o.position();
    // Detour's nearest polygon is the nearest in 3D, so look in the allowed box first.
    if (auto near = nearestOnAny(meshes, p, Vec3(reach.across, reach.up, reach.across)); near && withinReach(p, *near, reach))
      return;
    // The wide search only serves the message; a hit here no longer excuses the object.
    const std::optional<Vec3> far = nearestOnAny(meshes, p, Vec3(100.0f));
    if (!far) {
      problems.push_back(fmt::format("{}: {}: no navmesh within 100 units of ({:.1f}, {:.1f}, {:.1f})", file, o.path(),
                                     p.x, p.y, p.z));
      return;
    }
    // An object at (2, 0, 3) whose nearest mesh point is (5, 1, 7) reads as 5.0 across and 1.0 up
    // or down.
    problems.push_back(fmt::format("{}: {}: {:.1f} units across and {:.1f} up or down from the navmesh "
                                   "(at most {} and {}); the nearest mesh point is ({:.1f}, {:.1f}, {:.1f})",
                                   file, o.path(), std::hypot(far->x - p.x, far->z - p.z), std::abs(far->y - p.y),
                                   reach.across, reach.up, far->x, far->y, far->z));
  });
  return problems;
}

}  // namespace bolt::tools
