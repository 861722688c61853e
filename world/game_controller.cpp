#include "world/game_controller.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"

namespace bolt::world {

namespace {
constexpr int kWave = 3;
}  // namespace

void GameController::SpawnEnemyTank() {
  if (tank.empty()) return;
  // Without a point to drop them at a wave has nowhere to go; the scene must give one.
  if (spawnPoint.empty()) {
    engine().log().print("GameController {}: no spawn points for the tank wave", object().path());
    return;
  }
  for (int n = 0; n < kWave; ++n) {
    const int index = engine().random().range(0, static_cast<int>(spawnPoint.size()));
    if (Object* at = spawnPoint[static_cast<size_t>(index)].get())
      data::spawn(engine(), tank, at->position(), at->rotation());
  }
}

void GameController::reflect() {
  Registry::get()
      .type<GameController>("GameController")
      .field("tank", &GameController::tank)
      .field("spawnPoint", &GameController::spawnPoint)
      .op("SpawnEnemyTank", &GameController::SpawnEnemyTank);
}

}  // namespace bolt::world
