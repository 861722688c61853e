#pragma once
// MainMenuAnimation: the menu's hero showcase, one model after another, then all heroes together.
#include <vector>

#include "platform/core/component.h"

namespace bolt::flow {

/// Steps through the 18 `Robot_Animation_Model`s on a fixed timeline when the menu starts:
/// 5 s on model 0, then 17 steps of 5, 4 x 3, 5 x 8, 4 x 2 and 3 x 3 seconds, the three
/// `RobotList` groups taking turns (six models each), and after 79 s the `AllRobot` view.
/// Runs once per visit, on scaled time.
class MainMenuAnimation : public Component {
 public:
  std::vector<ObjectRef> Robot_Animation_Model;
  std::vector<ObjectRef> RobotList;
  std::vector<ObjectRef> AllRobot;

  void start() override;

  static void reflect();

 private:
  Sequence showcase();
  void show(const std::vector<ObjectRef>& list, size_t i, bool on);
};

/// How long the showcase holds after step k (1 to 17).
float showcaseStepSeconds(int step);

}  // namespace bolt::flow
