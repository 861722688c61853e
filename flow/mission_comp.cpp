/*
 * Stages the mission-complete canvas as one sequence, started whenever the component is enabled.
 * The number of stars picks a branch with its own pauses, and all branches join again for the
 * buttons and the coin read-out.
 */
#include "flow/mission_comp.h"

#include "base/level_counters.h"
#include "base/scene_refs.h"
#include "flow/game_handler.h"
#include "platform/core/registry.h"

namespace bolt::flow {

void missionComp::onEnable() { startSequence(reveal()); }

Sequence missionComp::reveal() {
  base::setShown(MCCanvas, true);
  co_await wait(1.0f);
  base::setShown(mc, true);
  co_await wait(1.0f);
  // Read two seconds after enabling, so the count has to be in place by then. With three stars
  // `Next` appears at 4 s and `coin` at 7 s; with two, at 3.5 s and 6.5 s.
  switch (base::LevelCounters::starsnumber) {
    case 1:
      base::setShown(star1, true);
      break;
    case 2:
      base::setShown(star1, true);
      co_await wait(1.5f);
      base::setShown(star2, true);
      break;
    case 3:
      base::setShown(star1, true);
      co_await wait(1.0f);
      base::setShown(star2, true);
      co_await wait(1.0f);
      base::setShown(star3, true);
      break;
    // Any other count shows no star and adds no pause, but the buttons still follow.
    default:
      break;
  }
  base::setShown(Next, true);
  co_await wait(1.0f);
  base::setShown(Home, true);
  co_await wait(1.0f);
  base::setShown(restart, true);
  co_await wait(1.0f);
  base::setShown(coin, true);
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
