#pragma once
// GlobalConditions: the process-wide switches that freeze play and the shared event counters.
#include <vector>

#include "platform/core/ref.h"

namespace bolt::kits::combat {

/// Conditions every controller, camera and status sheet reads before acting. They are
/// process-wide on purpose: menus, cut scenes and dialogue set them without knowing who reads
/// them, and the game registers class-wide fields over exactly these variables. `reset` puts
/// them back for a new level.
struct GlobalConditions {
  static constexpr int kEventVarCount = 20;

  /// Nothing that fights moves or attacks (the hero, the camera's orbit, the AI).
  static inline bool freezeAll = false;
  /// The hero takes no input and no new ailments.
  static inline bool freezePlayer = false;
  /// The orbit camera neither orbits nor follows.
  static inline bool freezeCam = false;
  /// The hero is talking or using something; the controller ignores attack input.
  static inline bool interacting = false;
  /// Counters scenes and dialogue share; always kEventVarCount entries.
  static inline std::vector<int> eventVar = std::vector<int>(kEventVarCount, 0);
  /// Index of the hero in play.
  static inline int playerId = 0;
  /// The hero's object (null when none is in play).
  static inline ObjectRef mainPlayer{};

  /// Whether the hero may act at all this frame.
  static bool playerFrozen() { return freezeAll || freezePlayer; }
  /// Back to the start values (called when a level starts).
  static void reset() {
    freezeAll = freezePlayer = freezeCam = interacting = false;
    eventVar.assign(kEventVarCount, 0);
    playerId = 0;
    mainPlayer = ObjectRef{};
  }
};

}  // namespace bolt::kits::combat
