#pragma once
// NavMesh: a built Detour navigation mesh and the queries game code and the crowd ask of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/types.h"
#include "platform/nav/nav_build_input.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace bolt::nav {

/// What a navmesh is built for: the agent's size and reach, and the voxel grid. Lengths in
/// world units, the slope in degrees.
struct NavBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  /// Highest step an agent walks up.
  float maxClimb = 0.4f;
  float maxSlope = 45.0f;
  /// Voxel size across the ground; a third to a half of the radius keeps gaps between
  /// buildings open without making a city level slow to build.
  float cellSize = 0.25f;
  float cellHeight = 0.2f;
  /// Tile side in cells; tiles are built in parallel and let Detour keep polygon counts small.
  int tileSize = 64;
  /// Walkable islands smaller than this many square units are dropped (tops of crates).
  float minRegionArea = 2.0f;
  /// Worker threads for the tiles; 0 picks from the hardware (at most 8).
  int threads = 0;
};

/// A point on the mesh: the polygon and the position on it.
struct NavPoint {
  uint32_t polygon = 0;
  Vec3 position{0};
};

/// A path's corners from start to end; `partial` when the end is only the closest reachable point.
struct NavPath {
  std::vector<Vec3> corners;
  bool partial = false;
  float length() const;
};

/// One edge of a navmesh polygon, for the debug view; `boundary` when nothing walkable is beyond it.
struct NavLine {
  Vec3 from{0};
  Vec3 to{0};
  bool boundary = false;
};

/// A built navmesh. Immutable once built; its queries run on the main loop only.
/// Lifetime: shared by the surface that built it and the crowd that walks it.
class NavMesh {
 public:
  /// Takes ownership of a mesh made by the builder.
  NavMesh(dtNavMesh* mesh, const NavBuildSettings& settings, NavBounds bounds);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const dtNavMesh& detour() const { return *mesh_; }
  dtNavMesh& detour() { return *mesh_; }
  const dtQueryFilter& filter() const { return *filter_; }
  const NavBuildSettings& settings() const { return settings_; }
  const NavBounds& bounds() const { return bounds_; }
  int tileCount() const;
  int polygonCount() const;

  /// The closest point on the mesh within `halfExtents` of `p`; none when nothing is that close.
  std::optional<NavPoint> nearest(Vec3 p, Vec3 halfExtents) const;
  /// The shortest path between two points (each snapped within `halfExtents`); no corners when
  /// either end is off the mesh.
  NavPath findPath(Vec3 from, Vec3 to, Vec3 halfExtents) const;
  /// Every polygon edge once, in world space.
  std::vector<NavLine> debugLines() const;

 private:
  dtNavMesh* mesh_;
  dtNavMeshQuery* query_;
  std::unique_ptr<dtQueryFilter> filter_;
  NavBuildSettings settings_;
  NavBounds bounds_;
};

}  // namespace bolt::nav
