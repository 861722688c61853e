#pragma once
// NavWorld: the navigation service and system: the current navmesh, its crowd and the agents.
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh.h"

namespace bolt::nav {

class NavAgent;
class NavSurface;

/// Keeps the enabled surfaces in the order they came; the last one is current and its mesh
/// is the one every agent walks. Moves the crowd once per frame (`frameUpdate`, before
/// components' update) on scaled time. Install once per engine with `install`; the engine
/// owns it. All calls on the main loop.
class NavWorld : public System {
 public:
  /// Creates the world, makes it the engine's NavWorld service and adds it to the frame.
  static NavWorld& install(Engine& engine);

  explicit NavWorld(Engine& engine);
  ~NavWorld() override;
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  Engine& engine() const { return engine_; }
  /// The mesh agents walk now; null when no surface has one.
  const std::shared_ptr<NavMesh>& mesh() const { return mesh_; }
  const NavSurface* surface() const { return surfaces_.empty() ? nullptr : surfaces_.back(); }
  NavCrowd* crowd() const { return crowd_.get(); }
  size_t agentCount() const { return agents_.size(); }

  // Debug view
  /// Off by default; when on, `debugLines` outlines every polygon of the current mesh.
  bool debugDraw = false;
  /// Appends the outlines (boundary edges flagged) when `debugDraw` is on.
  void debugLines(std::vector<NavLine>& out);

  void frameUpdate(Engine& engine, float dt) override;

 private:
  friend class NavAgent;
  friend class NavSurface;

  /// A surface with a mesh became enabled (or built again): it becomes current.
  void addSurface(NavSurface& s);
  /// With `now` false (a surface destroyed inside a teardown) the agents left rejoin at the
  /// next frame instead of at once.
  void removeSurface(NavSurface& s, bool now);
  void surfaceRebuilt(NavSurface& s);
  void addAgent(NavAgent& a);
  void removeAgent(NavAgent& a);
  /// Makes the last surface's mesh the one agents walk, if it is not already.
  void switchMesh();
  void dropCrowd();
  /// A fresh crowd over the current mesh with room for `capacity` agents; every agent joins it.
  void rebuildCrowd(int capacity);

  Engine& engine_;
  std::vector<NavSurface*> surfaces_;
  std::shared_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavAgent*> agents_;
  bool pendingSwitch_ = false;
  std::shared_ptr<NavMesh> linesOf_;
  std::vector<NavLine> lines_;
};

}  // namespace bolt::nav
