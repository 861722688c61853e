#pragma once
// NavSurface: builds the navmesh of a level from the static colliders under its object.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/nav/nav_mesh.h"

namespace bolt::nav {

class NavWorld;

/// Put on a level's content root: when it starts it builds a navmesh from the static
/// colliders at and below its object and makes it the one agents walk, replacing the mesh of
/// a surface that started before it. Disabling it (or deactivating the level) hands the agents
/// back to the surface that was current before; enabling it again makes it current without a
/// rebuild. A failed build is logged and leaves no mesh. Lifetime: its mesh lives as long as
/// the surface and the crowd walking it.
class NavSurface : public Component {
 public:
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;
  float maxSlope = 45.0f;
  float cellSize = 0.25f;
  float cellHeight = 0.2f;
  int tileSize = 64;
  float minRegionArea = 2.0f;
  /// More roots whose static colliders join the build, when active: the running level's
  /// cover and barricades beside the streets of the surface's own object.
  std::vector<ObjectRef> alsoFrom;

  /// Read-out of the last build.
  int polygonCount = 0;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  ~NavSurface() override;

  /// Builds again from the colliders as they are now (after the level changed); if this
  /// surface is current, agents move onto the new mesh. Returns whether a mesh was built.
  bool rebuild();
  const std::shared_ptr<NavMesh>& mesh() const { return mesh_; }
  NavBuildSettings settings() const;

  static void reflect();

 private:
  friend class NavWorld;
  /// Replaces the mesh with one built from the colliders now; logs why when there is none.
  bool build();
  /// Hands the mesh to the world, which makes it current.
  void install();

  std::shared_ptr<NavMesh> mesh_;
  NavWorld* world_ = nullptr;
};

}  // namespace bolt::nav
