#include "platform/kits/vehicle/register_vehicle_kit.h"

#include "platform/kits/vehicle/vehicle_camera.h"

namespace bolt::kits::vehicle {

void registerVehicleKitTypes() { VehicleCamera::reflect(); }

}  // namespace bolt::kits::vehicle
