#pragma once
// level_setting: one per level content root; the kill target and the hero's start point.
#include "base/level_counters.h"
#include "platform/core/component.h"

namespace bolt::flow {

/// When its level content starts it moves the hero (tagged "Player") to `Position`, turns the
/// orbit camera to look the way `Position` faces, and
/// publishes the level's target in `enemies_count` (base::LevelCounters). While the hero is missing it looks again
/// every frame.
class level_setting : public Component {
 public:
  /// The value of `GameHandler.NOK` at which the level is complete.
  int enemies = 5;
  ObjectRef Player;
  ObjectRef Position;

  void start() override;
  void update() override;

  static void reflect();

 private:
  void place();
  void lookAlongStart(const Object& start);
  void rebuildNavigation();
};

}  // namespace bolt::flow
