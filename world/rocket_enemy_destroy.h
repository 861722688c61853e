#pragma once
// RocketEnemyDestroy: pays score for every enemy or traffic car a rocket passes through.
#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/types.h"

namespace bolt::world {

/// +10 "Score" and a reward effect over the strike; traffic cars are knocked out of the level,
/// an enemy is left to its own health.
class RocketEnemyDestroy : public Component {
 public:
  /// The reward effect: copied over each strike, and hidden 2 s after one.
  ObjectRef Prise;
  Vec3 position{0};

  void onTriggerEnter(Component& other) override;
  void RocketDestroy();

  static void reflect();

 private:
  Sequence hidePrise();
};

}  // namespace bolt::world
