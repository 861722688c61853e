#pragma once
// enemy_trig: a kill zone; an enemy walking (or being pushed) into it dies and counts as a kill.
#include "platform/core/component.h"

namespace bolt::world {

class enemy_trig : public Component {
 public:
  void onTriggerEnter(Component& other) override;
  static void reflect();
};

}  // namespace bolt::world
