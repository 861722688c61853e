#pragma once
// The rolling-ball controls: the joystick ball, its timed dash and the camera that follows it.
#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"

namespace bolt::world {

/// Rolls its ball with the touch joystick: the "Horizontal" and "Vertical" axes, in world
/// axes, times `speed`, as a force every frame.
class ballrotate : public Component {
 public:
  float speed = 10;
  CompRef<physics::Rigidbody> rb;

  void start() override;
  void update() override;
  static void reflect();
};

/// The dash button's action: a push along the world's +Z, the button locked for 4 s and the
/// dash object shown for 6 s. Each press runs its own timeline, so a press as soon as the
/// button unlocks has the first press's timeline switch the dash object off under it.
class ballrotation : public Component {
 public:
  CompRef<physics::Rigidbody> rb1;
  CompRef<ui::Button> fast_button;
  ObjectRef eplane;

  void fastmovefuncation();
  static void reflect();

 private:
  Sequence dash();
};

/// Keeps its distance to `player` as it was at start, moving after all other frame work so
/// it sees where the player ended up; it never turns.
class cameraball : public Component {
 public:
  ObjectRef player;
  Vec3 offset{0};

  void start() override;
  void lateUpdate() override;
  static void reflect();
};

}  // namespace bolt::world
