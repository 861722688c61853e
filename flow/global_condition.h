#pragma once
// GlobalConditionC: a scripted-event step that fires when an event counter reaches a value.
#include <string>

#include "platform/core/component.h"

namespace bolt::flow {

/// Passes when `eventVar`[`eventId`] >= `conditionValue`, then acts on `targetObject` by
/// `eventAction`: 0 places a copy here (and sends it `sendMsgTo`), 1 shows it and sends it the
/// message, 2 removes it, 3 only sends the message. The class-wide fields are the combat kit's
/// `GlobalConditions` variables themselves, registered under this type's name.
class GlobalConditionC : public Component {
 public:
  int eventId = 1;
  int conditionValue = 1;
  ObjectRef targetObject;
  int eventAction = 0;
  std::string sendMsgTo;
  bool keepUpdate = false;
  bool checkFromStart = true;
  bool destroyWhenPass = true;

  void start() override;
  void update() override;
  /// Runs the check once; returns whether it passed (and acted).
  bool Check();

  static void reflect();

 private:
  void act();
  bool warned_ = false;  // a bad eventId is logged once, not every frame
};

}  // namespace bolt::flow
