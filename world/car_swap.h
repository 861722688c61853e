#pragma once
// The car swap: the hero steps into a city car and out again, its health carried across, the
// cameras, the mini-map and the controls switched with it. Two patterns, each written once and
// given a car slot per class: a placed car shown and hidden, or a car spawned for each drive.
#include <vector>

#include "base/car_slots.h"
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::world {

/// What both patterns share: the hero, the on-foot camera, the mini-map and the controls.
class CarSwapBase : public Component {
 public:
  static constexpr float kShowParkedModelsAfter = 0.1f;

  std::vector<ObjectRef> PLayers;
  ObjectRef Player;
  ObjectRef Robot_Camera;
  ObjectRef MiniMap;
  ObjectRef Player_Canves;
  ObjectRef Car_Canves;
  ObjectRef RobotBtn;
  ObjectRef CarBtn;
  ObjectRef Firebtn;

 protected:
  void takeStoredHero();
  /// The driving controls in, the on-foot ones out (getting in).
  void showDrivingControls();
  /// The on-foot controls back and every car button hidden (getting out).
  void showFootControls();
  template <class Type>
  static Type& reflectShared(Type& type) {
    return type.field("PLayers", &CarSwapBase::PLayers)
        .field("Player", &CarSwapBase::Player)
        .field("Robot_Camera", &CarSwapBase::Robot_Camera)
        .field("MiniMap", &CarSwapBase::MiniMap)
        .field("Player_Canves", &CarSwapBase::Player_Canves)
        .field("Car_Canves", &CarSwapBase::Car_Canves)
        .field("RobotBtn", &CarSwapBase::RobotBtn)
        .field("CarBtn", &CarSwapBase::CarBtn)
        .field("Firebtn", &CarSwapBase::Firebtn);
  }
};

/// The placed-car pattern: `Car` stands in the scene, hidden until driven; `Car_Model` is its
/// parked look-alike among `CarsModels`, and `Car_Camera` the follow camera that drives with it.
class PlacedCarSwap : public CarSwapBase {
 public:
  ObjectRef Car;
  ObjectRef Car_Camera;
  ObjectRef Car_Model;
  ObjectRef CarsModels;

  void CarRobot_Function();
  void RobotCar_Function();

 protected:
  /// The class-wide flags: the car number while driving, 0 on foot.
  virtual void setFlags(bool driving) = 0;
  template <class Type>
  static void reflectPattern(Type& type) {
    reflectShared(type)
        .field("Car", &PlacedCarSwap::Car)
        .field("Car_Camera", &PlacedCarSwap::Car_Camera)
        .field("Car_Model", &PlacedCarSwap::Car_Model)
        .field("CarsModels", &PlacedCarSwap::CarsModels)
        .op("CarRobot_Function", &PlacedCarSwap::CarRobot_Function)
        .op("RobotCar_Function", &PlacedCarSwap::RobotCar_Function);
  }

 private:
  Sequence showParkedModelsLater();
};

/// The spawned-car pattern: a copy of the `Car` template (with its own follow camera tagged
/// "VehicleCamera") is driven as `obj`; `CityCar`, the parked one, moves to where it was left.
class SpawnedCarSwap : public CarSwapBase {
 public:
  TemplateRef Car;
  ObjectRef CityCar;
  ObjectRef obj;

  void CAr_Robot();
  void RobotCar_Function();
  void DestroyCar();

 protected:
  /// The class-wide flags: the car number while driving, 0 on foot.
  virtual void setFlags(bool driving) = 0;
  void removeFollowCamera();
  template <class Type>
  static void reflectPattern(Type& type) {
    reflectShared(type)
        .field("Car", &SpawnedCarSwap::Car)
        .field("CityCar", &SpawnedCarSwap::CityCar)
        .field("obj", &SpawnedCarSwap::obj)
        .op("CAr_Robot", &SpawnedCarSwap::CAr_Robot)
        .op("RobotCar_Function", &SpawnedCarSwap::RobotCar_Function)
        .op("DestroyCar", &SpawnedCarSwap::DestroyCar);
  }
};

/// One car-swap class: a pattern and the slot whose class-wide flags it sets. The flags are
/// cleared when the component starts; they stay registered on the class under its own name.
template <class Pattern, class Slot>
class CarSwap : public Pattern {
 public:
  using SlotType = Slot;

  void start() override {
    this->takeStoredHero();
    setFlags(false);
  }

 protected:
  void setFlags(bool driving) override {
    Slot::vehicleNumber = driving ? Slot::kCarNumber : 0;
    Slot::player_number = Slot::vehicleNumber;
  }

  template <class Class>
  static void reflectClass(const char* name) {
    auto type = Registry::get().type<Class>(name);
    type.staticField("vehicleNumber", &Slot::vehicleNumber, Lifetime::Run)
        .staticField("player_number", &Slot::player_number, Lifetime::Run);
    Pattern::reflectPattern(type);
  }
};

class Pick_Cars : public CarSwap<PlacedCarSwap, base::Pick_CarsSlot> {
 public:
  static void reflect() { reflectClass<Pick_Cars>("Pick_Cars"); }
};
class Pick_Cars_Blue : public CarSwap<PlacedCarSwap, base::Pick_Cars_BlueSlot> {
 public:
  static void reflect() { reflectClass<Pick_Cars_Blue>("Pick_Cars_Blue"); }
};
class Pick_Cars_yellow : public CarSwap<PlacedCarSwap, base::Pick_Cars_yellowSlot> {
 public:
  static void reflect() { reflectClass<Pick_Cars_yellow>("Pick_Cars_yellow"); }
};
class Pick_Cars_4th : public CarSwap<PlacedCarSwap, base::Pick_Cars_4thSlot> {
 public:
  static void reflect() { reflectClass<Pick_Cars_4th>("Pick_Cars_4th"); }
};
class PickYellowCars : public CarSwap<SpawnedCarSwap, base::PickYellowCarsSlot> {
 public:
  static void reflect() { reflectClass<PickYellowCars>("PickYellowCars"); }
};
class Pick_Car_Blue : public CarSwap<SpawnedCarSwap, base::Pick_Car_BlueSlot> {
 public:
  static void reflect() { reflectClass<Pick_Car_Blue>("Pick_Car_Blue"); }
};
class Pick_Car_Yellow : public CarSwap<SpawnedCarSwap, base::Pick_Car_YellowSlot> {
 public:
  static void reflect() { reflectClass<Pick_Car_Yellow>("Pick_Car_Yellow"); }
};
class Pick_Car_4th : public CarSwap<SpawnedCarSwap, base::Pick_Car_4thSlot> {
 public:
  static void reflect() { reflectClass<Pick_Car_4th>("Pick_Car_4th"); }
};

/// Registers the eight classes.
void registerCarSwapTypes();

}  // namespace bolt::world
