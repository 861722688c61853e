#pragma once
// Car_Condition: the zone around a parked car that offers getting in.
#include "platform/core/component.h"

namespace bolt::combat {

/// On a trigger around a parked car: `Car_Btn` shows while a collider tagged "Player" is inside.
class Car_Condition : public Component {
 public:
  ObjectRef Car_Btn;

  void onTriggerEnter(Component& other) override;
  void onTriggerExit(Component& other) override;
  static void reflect();
};

}  // namespace bolt::combat
