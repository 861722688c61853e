#pragma once
// The content checker's rule that what walks the navmesh starts on it: an enemy, patrol point
// or spawn point placed off the mesh gets a refused destination and stands still all level.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace bolt {
class Object;
}

namespace bolt::nav {
class NavMesh;
}

namespace bolt::tools {

/// How far from the mesh a placed object may stand: the crowd snaps agents that close.
struct NavReach {
  float across = 1.5f;
  float up = 2.0f;
};

/// The navmesh every `NavSurface` at or below `root` builds, as the surface's start builds it;
/// problems (a surface that builds nothing) are added to `problems`, named after `file`.
std::vector<std::shared_ptr<nav::NavMesh>> buildLevelMeshes(const Object& root, const std::string& file,
                                                            std::vector<std::string>& problems);

/// One line per object at or below `root` that walks or marks the mesh (a `NavAgent`, an
/// object tagged "PathPoint" or "SpawnPoint") and stands out of `reach` of every mesh in
/// `meshes`: the file, the object's path and its distance to the nearest mesh point.
std::vector<std::string> navPlacementProblems(const Object& root, const std::string& file,
                                              const std::vector<std::shared_ptr<nav::NavMesh>>& meshes,
                                              NavReach reach = {});

}  // namespace bolt::tools
