// GameHandler: the in-level buttons: pause, resume, restart, home, next, rate, more games, camera.
#include "flow/game_handler.h"

#include "base/scene_refs.h"
#include "platform/core/engine.h"
#include "platform/kits/vehicle/vehicle_camera.h"
#include "platform/net/address_opener.h"

namespace bolt::flow {

namespace {

constexpr float kPausedTimeScale = 0.000001f;

bool shown(ObjectRef ref) {
  const Object* o = ref.get();
  return o && o->activeInHierarchy();
}

}  // namespace

void GameHandler::Pause() {
  // The offer's canvas sits above the panel's: it waits hidden, and its frozen time stays
  // frozen, until the player resumes.
  if (!shown(Pause_panel)) offerUnderPause_ = shown(Player_health_restore);
  if (offerUnderPause_) base::setShown(Player_health_restore, false);
  base::setShown(Pause_panel, true);
  engine().time().timeScale = offerUnderPause_ ? 0.0f : kPausedTimeScale;
}

void GameHandler::Resume() {
  base::setShown(Pause_panel, false);
  if (offerUnderPause_) base::setShown(Player_health_restore, true);
  engine().time().timeScale = offerUnderPause_ ? 0.0f : 1.0f;
  offerUnderPause_ = false;
}

bool GameHandler::levelOver() const { return shown(MC_Canvas) || shown(MF_Canvas); }

void GameHandler::windowFocusChanged(bool focused) {
  // Only the player's resume lets the level go on again; once the result is up there is
  // nothing left to hold.
  if (!focused && !levelOver() && !shown(Pause_panel)) Pause();
}

void GameHandler::Restart() {
  engine().scenes().load("Main_Scene");
  engine().time().timeScale = 1.0f;
}

void GameHandler::Home() {
  engine().time().timeScale = 1.0f;
  engine().scenes().load("MainMenuLoading");
}

void GameHandler::Next() { engine().scenes().load("LevelManager"); }

void GameHandler::Rate() {
  net::addressOpener(engine()).open(storeAddress);
  engine().scenes().load("MainMenuLoading");
}

void GameHandler::More_Games() { net::addressOpener(engine()).open(storeAddress); }

void GameHandler::Camera_Change() {
  if (Object* camera = engine().findWithTag("VehicleCamera"))
    if (auto* follow = camera->get<kits::vehicle::VehicleCamera>()) follow->nextView();
}

}  // namespace bolt::flow
