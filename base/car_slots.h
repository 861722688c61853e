#pragma once
// Which car the hero drives: the car slots of the spawned-car pick-ups and the hero's own
// vehicle flags. The pick-ups register their slot's fields under their own names
// (`Pick_Car_Blue.vehicleNumber` …); the level controller's revive reads them.

namespace bolt::base {

/// One spawned-car pick-up's class-wide slot. `vehicleNumber`: 0 on foot, the car number (1-4)
/// while this pick-up's car is driven. `player_number`: non-zero while the hero sits in a car
/// this pick-up spawned.
template <int CarNumber>
struct CarSlot {
  static constexpr int kCarNumber = CarNumber;
  static inline int vehicleNumber = 0;
  static inline int player_number = 0;
};

using PickYellowCarsSlot = CarSlot<1>;
using Pick_Car_BlueSlot = CarSlot<2>;
using Pick_Car_YellowSlot = CarSlot<3>;
using Pick_Car_4thSlot = CarSlot<4>;

/// The hero's own vehicle flags, registered on Transformation (`Transformation.vehicleNumber`,
/// `Transformation.player_number`) by the hero's body switcher.
struct TransformationShared {
  static inline int vehicleNumber = 0;
  static inline int player_number = 0;
};

/// Whether all four car slots are taken (each holds a hero in its car).
bool allCarSlotsTaken();
/// Whether one of the slots holds its own car number, i.e. the hero is at the wheel of it.
bool carSlotHoldsOwnCar();

}  // namespace bolt::base
