#pragma once
// IntroPathCamera: the level-intro camera that rides the level's camera path beside the hero.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/kits/camerapath/camera_path.h"

namespace bolt::presentation {

class IntroPathCamera : public Component {
 public:
  int orientationMode = 1;  ///< 1 looks at the hero, 2 along the path, others leave the rotation
  std::vector<ObjectRef> PLayers;
  ObjectRef player;
  ObjectRef cam;
  std::vector<CompRef<kits::camerapath::CameraPath>> Paths;
  CompRef<kits::camerapath::CameraPath> path;
  float lastPercent = 0;
  bool ignoreNormalise = false;
  int accuracy = 3;
  float pathLag = 0;
  ObjectRef TouchControls;
  ObjectRef RPG_Camera;
  ObjectRef Level1_cutScreen;
  ObjectRef Camera_CutScreen;

  void start() override;
  void lateUpdate() override;

  static void reflect();

 private:
  Sequence handOver();
  Object* camera();
  void orient(const kits::camerapath::CameraPath& p, Object& camera, const Object& hero);
};

}  // namespace bolt::presentation
