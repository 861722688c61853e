#pragma once
// The two end-of-level buttons that work outside the level controller.
#include "platform/core/component.h"

namespace bolt::flow {

/// `NextLevelOpen`: moves "CurrentLevel" on by one, marks that new level as passed and shows
/// the level select.
class LevelManagerFunctions : public Component {
 public:
  void NextLevelOpen();

  static void reflect();
};

/// `LevelComplete`: marks the stored level as passed and goes back to the first scene of the build.
class missionComplete : public Component {
 public:
  void LevelComplete();

  static void reflect();
};

}  // namespace bolt::flow
