#pragma once
// The one test fixture that installs the game's service set, for tests of game components.
#include "app/game_services.h"
#include "platform/core/engine.h"

namespace bolt::test {

/// The game's service set (app::installGameServices) on a test's engine, as a headless run has
/// it: the null renderer, the built-in key bindings, an in-memory progress store with the
/// first-start seeds, the scripted rewarded videos, a recording address opener, the default
/// service addresses and the game's content folder. Every game type is registered, and every
/// class-wide field is at its default before the test and again after it, so no test resets
/// one by hand. Declare it right after the test's engine.
class GameServices {
 public:
  explicit GameServices(Engine& engine, app::ServiceChoices choices = headless());
  ~GameServices();
  GameServices(const GameServices&) = delete;
  GameServices& operator=(const GameServices&) = delete;

  /// A headless run's choices over the game's content folder.
  static app::ServiceChoices headless();
};

}  // namespace bolt::test
