#include "platform/kits/camerapath/register_camerapath.h"

#include "platform/kits/camerapath/camera_path.h"

namespace bolt::kits::camerapath {

void registerCameraPathTypes() {
  CameraPath::reflect();
  CameraPathFollower::reflect();
}

}  // namespace bolt::kits::camerapath
