#pragma once
// missionComp: the staged reveal of the mission-complete canvas.
#include "base/level_counters.h"
#include "platform/core/component.h"

namespace bolt::flow {

/// On the mission-complete canvas: when it becomes visible it shows the caption, the stars of
/// `base::LevelCounters::starsnumber` one by one, then the buttons and the coin read-out.
class missionComp : public Component {
 public:
  ObjectRef MCCanvas, coin, mc, Next, Home, restart, star1, star2, star3;

  void onEnable() override;

  static void reflect();

 private:
  Sequence reveal();
};

}  // namespace bolt::flow
