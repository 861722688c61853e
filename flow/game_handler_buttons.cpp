// GameHandler: the in-level buttons: pause, resume, restart, home, next, rate, more games, camera.
#include "flow/game_handler.h"

#include "base/scene_refs.h"
#include "platform/core/engine.h"
#include "platform/kits/vehicle/vehicle_camera.h"
#include "platform/net/address_opener.h"

namespace bolt::flow {

namespace {

constexpr float kPausedTimeScale = 0.000001f;

}  // namespace

void GameHandler::Pause() {
  base::setShown(Pause_panel, true);
  engine().time().timeScale = kPausedTimeScale;
}

void GameHandler::Resume() {
  base::setShown(Pause_panel, false);
  engine().time().timeScale = 1.0f;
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
