#include "flow/level_completion.h"

#include "base/progress_keys.h"
#include "flow/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bolt::flow {

void LevelManagerFunctions::NextLevelOpen() {
  // After the last level this stores 41; only an icon press leads into a level again.
  const int next = base::keys::CurrentLevel.add(1);
  base::keys::Level(next).set(1);
  engine().scenes().load("LevelManager");
}

void LevelManagerFunctions::reflect() {
  Registry::get().type<LevelManagerFunctions>("LevelManagerFunctions").op("NextLevelOpen", &LevelManagerFunctions::NextLevelOpen);
}

void missionComplete::LevelComplete() {
  LevelManager::LevelCompleted();
  engine().scenes().load(0);
}

void missionComplete::reflect() {
  Registry::get().type<missionComplete>("missionComplete").op("LevelComplete", &missionComplete::LevelComplete);
}

}  // namespace bolt::flow
