/*
 * Moves its object onto a chosen camera on every update. The choice is made anew each time from
 * shared vehicle numbers, and later rules override earlier ones.
 */
#include "world/target_player.h"

#include "base/car_slots.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::world {

namespace {
template <class Slot>
bool atTheWheel() {
  return Slot::vehicleNumber == Slot::kCarNumber;
}
}  // namespace

void target_player::chooseTarget() {
  if (base::TransformationShared::vehicleNumber == 0) Target = RobotCamera;
  // The camera is looked up by tag on each update while one of these slots matches; if none is
  // found, the target is emptied and the last rule falls back to the robot camera.
  if (atTheWheel<base::PickYellowCarsSlot>() || atTheWheel<base::Pick_Car_BlueSlot>() ||
      atTheWheel<base::Pick_Car_YellowSlot>() || atTheWheel<base::Pick_Car_4thSlot>()) {
    Object* vehicleCamera = engine().findWithTag("VehicleCamera");
    Target = vehicleCamera ? vehicleCamera->ref() : ObjectRef{};
  }
  // Number 2 wins over a matching car slot.
  if (base::TransformationShared::vehicleNumber == 2) Target = JetCamera;
  if (!Target.get()) Target = RobotCamera;
}

void target_player::update() {
  chooseTarget();
  if (Object* target = Target.get()) object().setPosition(target->position());
}

void target_player::reflect() {
  Registry::get()
      .type<target_player>("target_player")
      .field("RobotCamera", &target_player::RobotCamera)
      .field("JetCamera", &target_player::JetCamera)
      .field("Target", &target_player::Target);
}

}  // namespace bolt::world
