#pragma once
// ClosestEnemyBehaviour: marks the nearest of a list of enemies red and the one before green.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::world {

class ClosestEnemyBehaviour : public Component {
 public:
  ObjectRef Player;
  std::vector<ObjectRef> EnemyList;
  ObjectRef nearestEnemy;

  void update() override;
  static void reflect();

 private:
  ObjectRef findNearest(Vec3 from) const;
};

}  // namespace bolt::world
