#pragma once
// Registers the vehicle kit's component types and records.

namespace bolt::kits::vehicle {

void registerVehicleKitTypes();

}  // namespace bolt::kits::vehicle
