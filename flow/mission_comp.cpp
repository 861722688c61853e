#include "flow/mission_comp.h"

#include "flow/game_handler.h"
#include "flow/scene_refs.h"
#include "platform/core/registry.h"

namespace bolt::flow {

void missionComp::onEnable() { startSequence(reveal()); }

Sequence missionComp::reveal() {
  setShown(MCCanvas, true);
  co_await wait(1.0f);
  setShown(mc, true);
  co_await wait(1.0f);
  switch (GameHandler::starsnumber) {
    case 1:
      setShown(star1, true);
      break;
    case 2:
      setShown(star1, true);
      co_await wait(1.5f);
      setShown(star2, true);
      break;
    case 3:
      setShown(star1, true);
      co_await wait(1.0f);
      setShown(star2, true);
      co_await wait(1.0f);
      setShown(star3, true);
      break;
    default:
      break;
  }
  setShown(Next, true);
  co_await wait(1.0f);
  setShown(Home, true);
  co_await wait(1.0f);
  setShown(restart, true);
  co_await wait(1.0f);
  setShown(coin, true);
}

void missionComp::reflect() {
  Registry::get()
      .type<missionComp>("missionComp")
      .field("MCCanvas", &missionComp::MCCanvas)
      .field("coin", &missionComp::coin)
      .field("mc", &missionComp::mc)
      .field("Next", &missionComp::Next)
      .field("Home", &missionComp::Home)
      .field("restart", &missionComp::restart)
      .field("star1", &missionComp::star1)
      .field("star2", &missionComp::star2)
      .field("star3", &missionComp::star3);
}

}  // namespace bolt::flow
