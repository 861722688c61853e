/*
 * Swaps control between a hero on foot and a car. Getting in hides the hero, brings the car to its
 * pose, and moves mini-map, health and controls over; getting out does the reverse. The placed
 * pattern toggles one scene car, while the spawned one creates a copy per drive and destroys it
 * afterwards. Both go through the class flags set by setFlags and share the helpers below, which
 * skip references that no longer resolve.
 */
#include "world/car_swap.h"

#include "base/entries.h"
#include "base/scene_refs.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/vehicle/drivable_car.h"
#include "platform/kits/vehicle/vehicle_camera.h"

namespace bolt::world {

namespace {

using kits::combat::combatantOf;

/// `to`'s health becomes `from`'s; only the health crosses, every other status value stays.
void copyHealth(ObjectRef from, ObjectRef to) {
  Object* a = from.get();
  Object* b = to.get();
  if (!a || !b) return;
  auto* source = combatantOf(*a);
  auto* target = combatantOf(*b);
  // Needs a combatant on both sides; otherwise the target keeps the health it had.
  if (source && target) target->setCurrentHealth(source->currentHealth());
}

void placeLike(ObjectRef object, const Object& like) {
  if (Object* o = object.get()) {
    o->setPosition(like.position());
    o->setRotation(like.rotation());
  }
}

void setDriven(ObjectRef car, bool on) {
  if (Object* c = car.get())
    if (auto* drivable = c->get<kits::vehicle::DrivableCar>()) drivable->setDriven(on);
}

}  // namespace

void CarSwapBase::takeStoredHero() { Player = base::heroEntry(*this, PLayers, "PLayers"); }

void CarSwapBase::showDrivingControls() {
  base::setShown(Player_Canves, false);
  base::setShown(Car_Canves, true);
  base::setShown(RobotBtn, true);
  base::setShown(Firebtn, true);
}

void CarSwapBase::showFootControls() {
  base::setShown(Player_Canves, true);
  base::setShown(Car_Canves, false);
  base::setShown(CarBtn, false);
  base::setShown(Firebtn, false);
  base::setShown(RobotBtn, false);
}

// The scene car takes the hero's pose and the follow camera takes the on-foot camera's, so the
// view starts from where it was. The hero is only hidden, so its position and health can still be
// read through Player.
void PlacedCarSwap::CarRobot_Function() {
  setFlags(true);
  base::setShown(CarsModels, false);
  base::setShown(Car_Model, false);
  base::setShown(Player, false);
  base::setShown(Car, true);
  base::setShown(Car_Camera, true);
  base::setShown(Robot_Camera, false);
  if (Object* hero = Player.get()) placeLike(Car, *hero);
  if (Object* onFoot = Robot_Camera.get()) placeLike(Car_Camera, *onFoot);
  if (Object* cam = Car_Camera.get())
    if (auto* follow = cam->get<kits::vehicle::VehicleCamera>()) follow->target = Car;
  setDriven(Car, true);
  base::pointMiniMapAt(MiniMap, Car);
  copyHealth(Player, Car);
  showDrivingControls();
}

// Works from the car's last pose: the parked look-alike is put there, and the on-foot camera
// continues from the follow camera's pose. Health returns to the hero before the foot controls
// come up.
void PlacedCarSwap::RobotCar_Function() {
  setFlags(false);
  Object* car = Car.get();
  Object* cam = Car_Camera.get();
  base::setShown(Car_Model, true);
  if (car) placeLike(Car_Model, *car);
  base::setShown(Player, true);
  setDriven(Car, false);
  base::setShown(Car, false);
  base::setShown(Car_Camera, false);
  base::setShown(Robot_Camera, true);
  // The hero steps out where the follow camera was, facing the way the car points.
  if (Object* hero = Player.get(); hero && cam && car) {
    hero->setPosition(cam->position());
    hero->setRotation(car->rotation());
  }
  if (cam) placeLike(Robot_Camera, *cam);
  base::pointMiniMapAt(MiniMap, Player);
  copyHealth(Car, Player);
  showFootControls();
  startSequence(showParkedModelsLater());
}

// Car_Model is shown at once on getting out, but its group CarsModels, hidden while driving,
// follows 0.1 s later.
Sequence PlacedCarSwap::showParkedModelsLater() {
  co_await wait(kShowParkedModelsAfter);
  base::setShown(CarsModels, true);
}

// Finds the camera by tag because it arrives with the spawned car and no field refers to it.
// Getting in calls this before spawning, so the new car's own camera is not the one removed.
void SpawnedCarSwap::removeFollowCamera() {
  if (Object* cam = engine().findWithTag("VehicleCamera")) cam->destroy();
}

void SpawnedCarSwap::CAr_Robot() {
  removeFollowCamera();
  setFlags(true);
  base::setShown(CityCar, false);
  base::setShown(Player, false);
  Object* hero = Player.get();
  if (hero) {
    // obj is what getting out later reads for pose and health, and what DestroyCar removes.
    if (Object* copy = data::spawn(engine(), Car, hero->position(), hero->rotation())) obj = copy->ref();
  }
  base::setShown(Robot_Camera, false);
  base::pointMiniMapAt(MiniMap, obj);
  copyHealth(Player, obj);
  showDrivingControls();
}

// The driven copy supplies the pose for the parked car, the hero and the on-foot camera, and then
// its health. DestroyCar therefore has to come last: it clears obj, and nothing could be copied
// after it.
void SpawnedCarSwap::RobotCar_Function() {
  removeFollowCamera();
  setFlags(false);
  base::setShown(Player, true);
  base::setShown(CityCar, true);
  Object* driven = obj.get();
  if (driven) placeLike(CityCar, *driven);
  base::setShown(Robot_Camera, true);
  if (driven) {
    placeLike(Player, *driven);
    placeLike(Robot_Camera, *driven);
  }
  base::pointMiniMapAt(MiniMap, Player);
  copyHealth(obj, Player);
  showFootControls();
  DestroyCar();
}

// Clearing obj makes a repeated call do nothing.
void SpawnedCarSwap::DestroyCar() {
  if (Object* driven = obj.get()) driven->destroy();
  obj = {};
}

void registerCarSwapTypes() {
  Pick_Cars::reflect();
  Pick_Cars_Blue::reflect();
  Pick_Cars_yellow::reflect();
  Pick_Cars_4th::reflect();
  PickYellowCars::reflect();
  Pick_Car_Blue::reflect();
  Pick_Car_Yellow::reflect();
  Pick_Car_4th::reflect();
}

}  // namespace bolt::world
