#pragma once
// gun_scripts: a gun pick-up. The hero walking in takes the pair of guns and wakes the enemies
// of this stage, which stay hidden until the hero is armed.
#include <vector>

#include "platform/core/component.h"

namespace bolt::combat {

class gun_scripts : public Component {
 public:
  // Per hero, picked by the stored hero number at start.
  std::vector<ObjectRef> guns1, guns2;
  ObjectRef gun1, gun2;
  ObjectRef button_int;
  ObjectRef Enemies;

  void start() override;
  void onTriggerEnter(Component& other) override;

  static void reflect();

 private:
  bool taken_ = false;  // the hero may touch with more than one collider in one step
};

}  // namespace bolt::combat
