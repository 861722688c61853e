/*
 * Describes the camera, car and traffic driver to the registry, so a caller needs no list of the
 * types.
 */
#include "platform/kits/vehicle/register_vehicle_kit.h"

#include "platform/kits/vehicle/drivable_car.h"
#include "platform/kits/vehicle/traffic_driver.h"
#include "platform/kits/vehicle/vehicle_camera.h"

namespace bolt::kits::vehicle {

void registerVehicleKitTypes() {
  VehicleCamera::reflect();
  DrivableCar::reflect();
  TrafficDriver::reflect();
}

}  // namespace bolt::kits::vehicle
