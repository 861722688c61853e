#include "flow/game_handler.h"

#include "platform/core/registry.h"

namespace bolt::flow {

void GameHandler::reflect() {
  Registry::get()
      .type<GameHandler>("GameHandler")
      .staticField("NOK", &GameHandler::NOK)
      .staticField("Kill_Check", &GameHandler::Kill_Check)
      .staticField("PlayerDead", &GameHandler::PlayerDead)
      .staticField("Robot_Death", &GameHandler::Robot_Death)
      .staticField("condition_checker", &GameHandler::condition_checker)
      .staticField("starsnumber", &GameHandler::starsnumber);
}

}  // namespace bolt::flow
