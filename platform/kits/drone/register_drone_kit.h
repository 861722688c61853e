#pragma once
// Registers the drone kit's component types.

namespace bolt::kits::drone {

void registerDroneKitTypes();

}  // namespace bolt::kits::drone
