#pragma once
// GlobalConditions: the process-wide switches that freeze play and the shared event counters.
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/registry.h"

namespace bolt::kits::combat {

/// Conditions every controller, camera and status sheet reads before acting. They are
/// process-wide on purpose: menus, cut scenes and dialogue set them without knowing who reads
/// them, and the game registers class-wide fields over exactly these variables. `reflect`
/// records their defaults and lifetimes: the freezes and the hero in play belong to a level,
/// the event counters and the hero's index are kept for the run.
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

  static void reflect() {
    Registry& r = Registry::get();
    r.classField("GlobalConditions", "freezeAll", &freezeAll, Lifetime::Level);
    r.classField("GlobalConditions", "freezePlayer", &freezePlayer, Lifetime::Level);
    r.classField("GlobalConditions", "freezeCam", &freezeCam, Lifetime::Level);
    r.classField("GlobalConditions", "interacting", &interacting, Lifetime::Level);
    r.classField("GlobalConditions", "mainPlayer", &mainPlayer, Lifetime::Level);
    r.classField("GlobalConditions", "eventVar", &eventVar, Lifetime::Run);
    r.classField("GlobalConditions", "playerId", &playerId, Lifetime::Run);
  }
};

}  // namespace bolt::kits::combat
