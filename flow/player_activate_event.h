#pragma once
// PlayerActivateEvent: the "[e] Check" prompt that sets off a scripted event in front of the hero.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/gui.h"

namespace bolt::flow {

/// Casts a ray `checkDistance` forward each frame; facing an object tagged "TriggerEvent" shows
/// the prompt, and pressing `triggerKey` sends that object the message "ActivateEvent" (the
/// operation a scripted-event component answers). Idle while `freezeAll` is set.
class PlayerActivateEvent : public Component {
 public:
  std::string triggerKey = "e";
  float checkDistance = 1.5f;
  /// Defaults to its own root object.
  ObjectRef player;
  bool showUi = false;
  ui::GuiStyle textStyle;
  /// The "TriggerEvent" object last activated.
  ObjectRef activateEvent;

  void start() override;
  void update() override;
  void drawGui() override;
  /// Casts the ray and activates the event in front, if any.
  void ActivateEvent();

  static void reflect();

 private:
  Object* eventInFront() const;
};

}  // namespace bolt::flow
