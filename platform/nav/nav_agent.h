#pragma once
// NavAgent: a component that walks its object over the navmesh as one agent of the crowd.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/nav/nav_crowd.h"

namespace bolt::nav {

class NavWorld;

/// Walks its object over the current navmesh. The crowd moves every agent once per frame
/// (before components' update) and the object follows; moving the object from elsewhere
/// (a teleport, the driver's `move`) warps the agent there. An agent off the mesh, or with no
/// mesh or no path, stands still and logs it once. Fields may be written at any time (scene
/// files, the driver, game code); the crowd takes them at its next update. Lifetime: joins the
/// crowd when enabled, leaves it when disabled or removed.
class NavAgent : public Component {
 public:
  // Settings
  float speed = 3.5f;           ///< top speed, units per second
  float acceleration = 8.0f;    ///< units per second squared
  float angularSpeed = 120.0f;  ///< turn rate toward the walking direction, degrees per second
  /// The agent arrives (stops, `hasPath` false) once this close to the end of its path.
  float stoppingDistance = 0.0f;
  float radius = 0.5f;
  float height = 2.0f;
  /// Height of the object's origin above the mesh.
  float baseOffset = 0.0f;
  /// 0 to 99; agents with lower numbers are avoided more and avoid less (see NavCrowd::toDetour).
  int avoidancePriority = 50;
  /// Turn the object to face where it walks.
  bool updateRotation = true;
  /// Holds the agent where it is, keeping its destination and path; false resumes.
  bool isStopped = false;
  /// Where the agent was last sent; writing it sends the agent there.
  Vec3 destination{0};

  // State, refreshed after each crowd update
  /// Length of the rest of the path (0 with no path).
  float remainingDistance = 0.0f;
  bool hasPath = false;
  /// A path is requested and not yet complete; the agent already walks toward the target.
  bool pathPending = false;
  /// The destination cannot be reached; the path ends at the closest reachable point.
  bool pathPartial = false;
  bool isOnNavMesh = false;
  Vec3 velocity{0};

  /// Sends the agent to the point of the mesh nearest `target` (within 5 units across and 10
  /// up or down). Returns false, logs once and stands still when that is off the mesh. Before
  /// there is a mesh the destination waits for it (true).
  bool setDestination(Vec3 target);
  bool setDestination(float x, float y, float z) { return setDestination(Vec3(x, y, z)); }
  void stop();
  void resume();
  /// Forgets the destination; the agent slows to a stand.
  void resetPath();
  /// Moves the agent and its object to the mesh point nearest `position`, keeping its
  /// destination. False (and nothing moves) when that is off the mesh.
  bool warp(Vec3 position);
  bool warp(float x, float y, float z) { return warp(Vec3(x, y, z)); }

  void onEnable() override;
  void onDisable() override;
  ~NavAgent() override;

  static void reflect();

 private:
  friend class NavWorld;

  enum Warned : uint8_t {
    kNoWorld = 1, kNoMesh = 2, kOffMesh = 4, kBadDestination = 8, kNoPath = 16, kBadWarp = 32
  };

  NavAgentParams params() const;
  /// How far from the mesh the object may stand and still be put on it.
  Vec3 placementReach() const;
  /// The crowd this agent is in, or null.
  NavCrowd* crowd() const;
  /// Enters `crowd` at the object's position (leaving its old slot first, if any).
  void join(NavCrowd& crowd);
  /// A fresh slot at `at`; asks for the destination again if it is still wanted.
  void rejoin(NavCrowd& crowd, Vec3 at, bool onMesh);
  void leaveCrowd() { crowdIndex_ = -1; }
  bool request(NavCrowd& crowd);
  /// Hands changed settings (and a stop) to the crowd.
  void applySettings(NavCrowd& crowd);
  /// Takes field writes and object moves since the last update.
  void beforeCrowdUpdate(NavCrowd& crowd);
  /// Moves the object to the agent and refreshes the path state.
  void afterCrowdUpdate(NavCrowd& crowd, float dt);
  bool wantsPath() const { return wantsPath_; }
  void clearPath();
  void warnOnce(Warned what, const char* message);

  NavWorld* world_ = nullptr;
  int crowdIndex_ = -1;
  NavAgentParams applied_;
  bool stoppedApplied_ = false;
  Vec3 requested_{0};
  bool wantsPath_ = false;  // a destination the agent still walks to (or waits to, with no mesh)
  uint32_t poseVersion_ = 0;
  uint8_t warned_ = 0;
};

}  // namespace bolt::nav
