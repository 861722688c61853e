/*
 * Answers both questions from the spawned-car slots alone; the placed-car slots are not consulted.
 */
#include "base/car_slots.h"

namespace bolt::base {

namespace {
template <class Slot>
bool taken() { return Slot::player_number != 0; }
// For car 3 only a `vehicleNumber` of 3 counts, not 0 or another number.
template <class Slot>
bool driven() { return Slot::vehicleNumber == Slot::kCarNumber; }
}  // namespace

bool allCarSlotsTaken() {
  return taken<PickYellowCarsSlot>() && taken<Pick_Car_YellowSlot>() && taken<Pick_Car_BlueSlot>() &&
         taken<Pick_Car_4thSlot>();
}

bool carSlotHoldsOwnCar() {
  return driven<PickYellowCarsSlot>() || driven<Pick_Car_YellowSlot>() || driven<Pick_Car_BlueSlot>() ||
         driven<Pick_Car_4thSlot>();
}

}  // namespace bolt::base
