#pragma once
// TankEnemy: a patrolling tank that walks the level's "PathPoint" markers on a navigation agent.
#include <vector>

#include "platform/core/asset_ref.h"
#include "world/enemy.h"

namespace bolt::nav {
class NavAgent;
}

namespace bolt::world {

/// Starts at a random marker, then visits them in index order, wrapping after the last one;
/// dies once into its explosion. Its death is not a kill: the level's counter never hears of it.
class TankEnemy : public Enemy {
 public:
  std::vector<ObjectRef> pathPoints;
  TemplateRef explosion;
  int selectedPoint = 0;
  CompRef<nav::NavAgent> agent;

  void start() override;
  void fixedUpdate() override { Move(); }

  void Move() override;
  void Dead() override;

  static void reflect();

 private:
  void sendTo(int index);
};

}  // namespace bolt::world
