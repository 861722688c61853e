/*
 * Registers the four car pick-up classes, exposing the static flags of the slot each one names
 * through its Slot alias.
 */
#include "world/pick_cars.h"

#include "platform/core/registry.h"

namespace bolt::world {

namespace {
// Car must have a Slot alias whose type offers static vehicleNumber and player_number; another
// pick-up built that way can reuse this unchanged.
template <class Car>
void reflectSlot(const char* name) {
  Registry::get().type<Car>(name).staticField("vehicleNumber", &Car::Slot::vehicleNumber, Lifetime::Run)
      .staticField("player_number", &Car::Slot::player_number, Lifetime::Run);
}
}  // namespace

void PickYellowCars::reflect() { reflectSlot<PickYellowCars>("PickYellowCars"); }
void Pick_Car_Yellow::reflect() { reflectSlot<Pick_Car_Yellow>("Pick_Car_Yellow"); }
void Pick_Car_Blue::reflect() { reflectSlot<Pick_Car_Blue>("Pick_Car_Blue"); }
void Pick_Car_4th::reflect() { reflectSlot<Pick_Car_4th>("Pick_Car_4th"); }

void registerCarSlotTypes() {
  PickYellowCars::reflect();
  Pick_Car_Yellow::reflect();
  Pick_Car_Blue::reflect();
  Pick_Car_4th::reflect();
}

}  // namespace bolt::world
