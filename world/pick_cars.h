#pragma once
// The car slots: which car the hero drives, shared by the four spawned-car pick-ups.
#include "platform/core/component.h"

namespace bolt::world {

// The four pick-ups that swap the hero for a spawned car. For now they carry their class-wide
// slot flags, which the level controller's revive reads; the swap itself grows around them here.
// `vehicleNumber`: 0 on foot, the car number (1-4) while this pick-up's car is driven.
// `player_number`: non-zero while the hero sits in a car this pick-up spawned.

class PickYellowCars : public Component {
 public:
  static inline int vehicleNumber = 0;
  static inline int player_number = 0;
  static void reflect();
};

class Pick_Car_Yellow : public Component {
 public:
  static inline int vehicleNumber = 0;
  static inline int player_number = 0;
  static void reflect();
};

class Pick_Car_Blue : public Component {
 public:
  static inline int vehicleNumber = 0;
  static inline int player_number = 0;
  static void reflect();
};

class Pick_Car_4th : public Component {
 public:
  static inline int vehicleNumber = 0;
  static inline int player_number = 0;
  static void reflect();
};

/// Registers the four classes.
void registerCarSlotTypes();

}  // namespace bolt::world
