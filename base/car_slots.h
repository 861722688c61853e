#pragma once
// Which car the hero drives: the class-wide flags of the eight car-swap classes and the hero's
// own vehicle flags. Each swap class registers its slot's fields under its own name
// (`Pick_Car_Blue.vehicleNumber`, `Pick_Cars.player_number` …); the level controller's revive
// and the camera follower read the spawned-car ones.

namespace bolt::base {

/// How the swap brings the car in: a car object placed in the scene that is shown and hidden,
/// or a copy of a car template spawned for each drive.
enum class CarPattern { Placed, Spawned };

/// One car-swap class's class-wide slot. `vehicleNumber`: 0 on foot, the car number (1-4) while
/// this class's car is driven. `player_number`: the same, kept by the class for its readers.
/// Live for the whole run: a scene without the class leaves them as the last scene did.
template <CarPattern Pattern, int CarNumber>
struct CarSlot {
  static constexpr int kCarNumber = CarNumber;
  static inline int vehicleNumber = 0;
  static inline int player_number = 0;
};

using Pick_CarsSlot = CarSlot<CarPattern::Placed, 1>;
using Pick_Cars_BlueSlot = CarSlot<CarPattern::Placed, 2>;
using Pick_Cars_yellowSlot = CarSlot<CarPattern::Placed, 3>;
using Pick_Cars_4thSlot = CarSlot<CarPattern::Placed, 4>;

using PickYellowCarsSlot = CarSlot<CarPattern::Spawned, 1>;
using Pick_Car_BlueSlot = CarSlot<CarPattern::Spawned, 2>;
using Pick_Car_YellowSlot = CarSlot<CarPattern::Spawned, 3>;
using Pick_Car_4thSlot = CarSlot<CarPattern::Spawned, 4>;

/// The hero's own vehicle flags, registered on Transformation (`Transformation.vehicleNumber`,
/// `Transformation.player_number`) by the hero's body switcher.
struct TransformationShared {
  static inline int vehicleNumber = 0;
  static inline int player_number = 0;
};

/// Whether all four spawned-car slots are taken (each holds a hero in its car).
bool allCarSlotsTaken();
/// Whether one of the spawned-car slots holds its own car number, i.e. the hero is at the wheel of it.
bool carSlotHoldsOwnCar();

}  // namespace bolt::base
