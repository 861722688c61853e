#pragma once
// MovingLookingEvent: walks or turns an object towards a target during a cut scene.
#include <string>

#include "platform/core/component.h"
#include "platform/kits/camerapath/cut_scene_events.h"

namespace bolt::presentation {

class MovingLookingEvent : public Component {
 public:
  Vec3 destinationPosition{0};
  ObjectRef destinationObject;  ///< when set, overrides `destinationPosition`
  float moveSpeed = 5;
  Vec3 lookToRotation{0};  ///< kept for the scenes that set it; nothing reads it
  ObjectRef lookAtObject;
  float lookSpeed = 5;
  bool onMoving = false;
  bool onLooking = false;
  bool useCharacterController = false;
  bool lockYAngle = false;
  float reachDistance = 0.1f;
  std::string sendMsgWhenReact;
  bool stopWhenReach = false;
  bool stopSending = false;
  CompRef<kits::camerapath::CutSceneEvents> source;

  void fixedUpdate() override;

  static void reflect();

 private:
  void look(float dt);
  void move(float dt);
  Vec3 destination();
  void arrive();
};

}  // namespace bolt::presentation
