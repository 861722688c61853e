#pragma once
// IgnorePlayerCollisionC: lets the hero walk through a summoned or spawned object.
#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace bolt::combat {

/// 0.2 s after start (time for the kit to know its main player), the physics stops collisions
/// between the main player's collider and this object's collider for good. No main player then:
/// nothing changes.
class IgnorePlayerCollisionC : public Component {
 public:
  void start() override;
  static void reflect();

 private:
  Sequence ignoreLater();
};

}  // namespace bolt::combat
