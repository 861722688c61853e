#pragma once
// Patrolligpoints: a navigation agent walking a route of waypoints; vRotateObject: the spinning
// parts (rotors, beacons) a finished route switches off.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::nav {
class NavAgent;
}

namespace bolt::world {

/// A part that spins about its own axes, degrees per second; a halted patrol disables it.
class vRotateObject : public Component {
 public:
  float rotateX = 0;
  float rotateY = 360;
  float rotateZ = 0;

  void update() override;
  static void reflect();
};

/// Sequenced routes run once and halt at their last waypoint; random ones wander for ever and
/// may draw the waypoint they stand at again.
class Patrolligpoints : public Component {
 public:
  std::vector<ObjectRef> waypoints;
  int number = 0;
  float speed = 1;
  bool Stop = false;
  bool sequenced = false;
  int StoppingDistance = 0;

  void start() override;
  void update() override;
  static void reflect();

 private:
  nav::NavAgent* agent() const;
  int count() const { return static_cast<int>(waypoints.size()); }
  void sendTo(int index);
  void nextInSequence();
  void switchOffSpinningParts();
};

}  // namespace bolt::world
