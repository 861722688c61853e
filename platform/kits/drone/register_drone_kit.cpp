/*
 * Makes the drone controller known by running its own reflect.
 */
#include "platform/kits/drone/register_drone_kit.h"

#include "platform/kits/drone/drone_controller.h"

namespace bolt::kits::drone {

void registerDroneKitTypes() { DroneController::reflect(); }

}  // namespace bolt::kits::drone
