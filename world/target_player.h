#pragma once
// target_player: an object (the mini-map's eye, a light) that follows whichever camera is live.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::world {

/// On foot it follows `RobotCamera`; at the wheel of a spawned car, the vehicle camera.
class target_player : public Component {
 public:
  ObjectRef RobotCamera;
  ObjectRef JetCamera;
  ObjectRef Target;

  void start() override { Target = RobotCamera; }
  void update() override;
  static void reflect();

 private:
  void chooseTarget();
};

}  // namespace bolt::world
