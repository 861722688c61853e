#pragma once
// GameHandler: the level controller; for now the level counters that defeats report to.
#include "platform/core/component.h"

namespace bolt::flow {

/// The level controller on the scene object named "GameHandler". The level counters are
/// class-wide: one set per process, shared by every component of the gameplay scene. The
/// controller's per-frame check and the reset at scene start build on these fields in place.
class GameHandler : public Component {
 public:
  /// Kill and objective counter of the level.
  static inline int NOK = 0;
  /// An enemy was just defeated; the per-frame check shows the kill indicator and clears it.
  static inline bool Kill_Check = false;
  /// The hero has died in this level (the orbit camera stops re-targeting once it is set).
  static inline bool PlayerDead = false;
  /// A hero death is waiting for the per-frame check.
  static inline bool Robot_Death = false;
  /// Mission complete has been triggered by the per-frame check.
  static inline bool condition_checker = false;
  /// Stars of the last mission complete, 1 to 3; survives the level reset.
  static inline int starsnumber = 0;

  static void reflect();
};

}  // namespace bolt::flow
