// GameHandler: the per-frame check of the level counters: completion, kills, the hero down.
#include "flow/game_handler.h"

#include "base/level_counters.h"
#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace bolt::flow {

using base::LevelCounters;

void GameHandler::lateUpdate() {
  base::setLabel(Score, std::to_string(base::keys::Score.get()));

  // Reached or passed: two counts in one frame must not step over the target.
  if (LevelCounters::NOK >= LevelCounters::enemies_count && !LevelCounters::condition_checker) {
    MissionComplete();
    LevelCounters::condition_checker = true;
  }

  if (LevelCounters::Kill_Check) {
    base::setShown(Death_icon, true);
    if (auto* voice = Death_voice.get()) voice->Play();
    startSequence(hideKillIndicator());
    LevelCounters::Kill_Check = false;
  }

  if (LevelCounters::Robot_Death) handleHeroDown();
}

Sequence GameHandler::hideKillIndicator() {
  co_await wait(1.5f);
  base::setShown(Death_icon, false);
}

void GameHandler::handleHeroDown() {
  Engine& e = engine();
  base::setShown(RPG_camera, true);
  base::setShown(Crossbtn, true);
  base::setShown(Main_Canves, false);
  base::setShown(MinMap, false);
  base::setShown(VehicleCanvas, false);
  for (ObjectRef camera : VehicleCameras) base::setShown(camera, false);
  base::setShown(Player_health_restore, true);
  e.time().timeScale = 0.0f;
  LevelCounters::Robot_Death = false;

  // Fallen at the wheel: the car and its camera go; the revive puts the hero back on foot.
  if (Object* vehicleCamera = e.findWithTag("VehicleCamera")) {
    for (ObjectRef button : CarsBtns) base::setShown(button, false);
    vehicleCamera->destroy();
    if (Object* car = e.findWithTag("Player")) car->destroy();
  }
}

}  // namespace bolt::flow
