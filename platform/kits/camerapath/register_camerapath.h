#pragma once
// Registers the camera-path kit's component types.

namespace bolt::kits::camerapath {

void registerCameraPathTypes();

}  // namespace bolt::kits::camerapath
