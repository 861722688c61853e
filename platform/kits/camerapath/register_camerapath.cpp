/*
 * Gathers the kit's `reflect()` calls behind one function, so a caller needs none of the component
 * headers.
 */
#include "platform/kits/camerapath/register_camerapath.h"

#include "platform/kits/camerapath/camera_path.h"
#include "platform/kits/camerapath/cut_scene_events.h"

namespace bolt::kits::camerapath {

void registerCameraPathTypes() {
  CameraPath::reflect();
  CameraPathFollower::reflect();
  CutSceneEvents::reflect();
}

}  // namespace bolt::kits::camerapath
