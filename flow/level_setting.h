#pragma once
// level_setting: one per level content root; the kill target and the hero's start point.
#include "platform/core/component.h"

namespace bolt::flow {

/// When its level content starts it moves the hero (tagged "Player") to `Position` and
/// publishes the level's target in `enemies_count`. While the hero is missing it looks again
/// every frame.
class level_setting : public Component {
 public:
  /// The value of `GameHandler::NOK` at which the level is complete.
  int enemies = 5;
  ObjectRef Player;
  ObjectRef Position;

  /// The current level's target (copied from `enemies` when the level starts).
  static inline int enemies_count = 0;

  void start() override;
  void update() override;

  static void reflect();

 private:
  void place();
};

}  // namespace bolt::flow
