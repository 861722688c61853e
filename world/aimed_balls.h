#pragma once
// Balls pushed along a tank's aim, and the target that breaks after twenty fire hits.
#include <string_view>

#include "platform/core/component.h"

namespace bolt::world {

/// Every frame: takes the rotation of the aim (the object tagged "tank_direction", looked
/// for until found) and pushes the ball along its forward by 80, so the ball keeps speeding
/// up along the current aim.
class Tank_Move_Ball : public Component {
 public:
  ObjectRef tank_location;

  void update() override;
  static void reflect();
};

/// The same push, along the object tagged "Tank_direction_Ball".
class ball_direction : public Component {
 public:
  ObjectRef tank_location;

  void update() override;
  static void reflect();
};

/// Counts contacts with "fire"; the 20th removes it.
class ball_destroy : public Component {
 public:
  int count = 0;

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();
};

/// One frame of an aimed ball: finds the aim by `tag` when `aim` is unknown, then turns `ball`
/// like it and pushes it along the aim's forward.
void pushAlongAim(Component& ball, ObjectRef& aim, std::string_view tag);

}  // namespace bolt::world
