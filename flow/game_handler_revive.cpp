// GameHandler: the revive offer: the video, the hero back on foot or from its car, or the give-up.
#include "flow/game_handler.h"

#include "base/car_slots.h"
#include "base/level_counters.h"
#include "base/scene_refs.h"
#include "base/shop_requests.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/combat/player_controller.h"

namespace bolt::flow {

using base::LevelCounters;

void GameHandler::HWatchVideo() { base::askRewardedVideo(engine(), base::kRevivePlayer); }

void GameHandler::RealHWatchVideo() {
  Engine& e = engine();
  base::pointMiniMapAt(MiniMap, Player);
  // The vehicle revive applies only while all four car slots are taken and one of them holds
  // its own car number.
  if (base::allCarSlotsTaken()) {
    if (!base::carSlotHoldsOwnCar()) return;
    for (ObjectRef button : CarsBtns) base::setShown(button, false);
    base::setShown(RPG_camera, true);
    if (Object* hero = Player.get()) {
      if (Object* car = e.findWithTag("Player")) {
        hero->setPosition(car->position());
        car->destroy();
      }
      if (Object* facing = base::element(*this, Robot_Position, 0, "Robot_Position").get()) hero->setRotation(facing->rotation());
    }
    base::setShown(Player, true);
    base::setShown(Crossbtn, false);
    base::setShown(Main_Canves, true);
    base::setShown(MF_Canvas, false);
    base::setShown(Player_health_restore, false);
    base::setShown(MFText, false);
    base::setShown(MinMap, true);
    base::pointMiniMapAt(MiniMap, Player);
    e.time().timeScale = 1.0f;
    return;
  }

  for (ObjectRef button : CarsBtns) base::setShown(button, false);
  base::setShown(carmodel, true);
  // A hero with two bodies may have fallen in the one that is not its roster entry: that body
  // gets up where it fell, rather than the roster body appearing beside it as a second "Player".
  Object* fallen = e.findWithTag("Player");
  const bool fellInOtherBody = fallen && fallen != Player.get() && fallen->get<kits::combat::PlayerController>();
  if (!fellInOtherBody) base::setShown(Player, true);
  base::setShown(RPG_camera, true);
  Object* tagged = fellInOtherBody ? fallen : e.findWithTag("Player");
  if (Object* hero = Player.get(); hero && tagged && !fellInOtherBody) hero->setPosition(tagged->position());
  base::setShown(Crossbtn, false);
  base::setShown(Main_Canves, true);
  base::setShown(MF_Canvas, false);
  base::setShown(Player_health_restore, false);
  if (tagged)
    if (auto* sheet = kits::combat::combatantOf(*tagged)) sheet->setCurrentHealth(100);
  base::setShown(MFText, false);
  base::setShown(MinMap, true);
  base::setShown(VehicleCanvas, false);
  e.time().timeScale = 1.0f;
  LevelCounters::condition_checker = false;
}

void GameHandler::CroosHealth() {
  if (auto* music = M_f.get()) music->Play();
  base::setShown(Player, false);
  base::setShown(Main_Canves, true);
  base::setShown(MF_Canvas, true);
  base::setShown(Player_health_restore, false);
  base::setShown(Crossbtn, false);
  engine().time().timeScale = 1.0f;
}

}  // namespace bolt::flow
