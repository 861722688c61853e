#pragma once
// The four pick-ups that swap the hero for a spawned car. For now they register their car
// slot's class-wide flags (base::CarSlot), which the level controller's revive reads; the swap
// itself grows around them here.
#include "base/car_slots.h"
#include "platform/core/component.h"

namespace bolt::world {

class PickYellowCars : public Component {
 public:
  using Slot = base::PickYellowCarsSlot;
  static void reflect();
};

class Pick_Car_Yellow : public Component {
 public:
  using Slot = base::Pick_Car_YellowSlot;
  static void reflect();
};

class Pick_Car_Blue : public Component {
 public:
  using Slot = base::Pick_Car_BlueSlot;
  static void reflect();
};

class Pick_Car_4th : public Component {
 public:
  using Slot = base::Pick_Car_4thSlot;
  static void reflect();
};

/// Registers the four classes.
void registerCarSlotTypes();

}  // namespace bolt::world
