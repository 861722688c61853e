#pragma once
// NavCrowd: one DetourCrowd over one navmesh, with the engine's agent settings mapped onto it.
#include <memory>

#include "platform/core/types.h"
#include "platform/nav/nav_mesh.h"

class dtCrowd;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace bolt::nav {

/// What the crowd needs to know of an agent; the NavAgent's fields of the same names.
struct NavAgentParams {
  float radius = 0.5f;
  float height = 2.0f;
  float speed = 3.5f;
  float acceleration = 8.0f;
  /// 0 (most important) to 99 (least): see `toDetour`.
  int avoidancePriority = 50;
  bool operator==(const NavAgentParams&) const = default;
};

/// Wraps a dtCrowd of a fixed capacity. Indices are stable from `add` to `remove`.
/// Lifetime: keeps its navmesh alive; all calls on the main loop.
class NavCrowd {
 public:
  /// Avoidance configurations, one per band of priorities.
  static constexpr int kPriorityBands = 8;

  NavCrowd(std::shared_ptr<NavMesh> mesh, int capacity, float maxAgentRadius);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  const NavMesh& mesh() const { return *mesh_; }
  int capacity() const { return capacity_; }
  int size() const { return size_; }

  /// Adds an agent at `position` (snapped by the crowd when it is near the mesh, otherwise the
  /// agent is left off the mesh and never moves); -1 when the crowd is full.
  int add(Vec3 position, const NavAgentParams& params);
  void remove(int index);
  void setParams(int index, const NavAgentParams& params);
  bool requestMove(int index, const NavPoint& target);
  /// Forgets the move target; the agent slows down to a stand.
  void resetMove(int index);
  /// Drops every velocity of the agent at once (for a stop that is not a slow-down).
  void halt(int index);
  void update(float dt);
  const dtCrowdAgent& agent(int index) const;

  /// The agent settings DetourCrowd gets. Priority: DetourCrowd has no priorities, so the
  /// priority picks one of `kPriorityBands` avoidance configurations: an important agent (low
  /// number) weighs the risk of contact less against keeping its course, so it holds its line
  /// and the less important agents give way around it.
  static dtCrowdAgentParams toDetour(const NavAgentParams& params);
  /// How strongly agents of a band avoid others, relative to DetourCrowd's defaults.
  static float avoidanceScale(int band);

 private:
  std::shared_ptr<NavMesh> mesh_;
  dtCrowd* crowd_;
  int capacity_;
  int size_ = 0;
};

}  // namespace bolt::nav
