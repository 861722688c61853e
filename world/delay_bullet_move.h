#pragma once
// DelayBulletMove: a bullet that hangs where it was spawned, then flies straight through
// everything but a wall.
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/types.h"

namespace bolt::world {

class DelayBulletMove : public Component {
 public:
  float delay = 1.0f;
  float speed = 20.0f;
  Vec3 relativeDirection{0, 0, 1};
  /// Seconds of flight before the bullet is removed.
  float duration = 1.0f;
  /// Taken from the hit volume on the same object at start.
  TemplateRef hitEffect;
  bool moving = false;

  void start() override;
  void update() override;
  void onTriggerEnter(Component& other) override;

  static void reflect();

 private:
  Sequence launch();
};

}  // namespace bolt::world
