#pragma once
// GameController: drops a wave of tanks at the level's spawn points.
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::world {

/// Bound by the scene to a control or an event; each call brings three tanks, each at a
/// point drawn on its own (two may share one).
class GameController : public Component {
 public:
  TemplateRef tank;
  std::vector<ObjectRef> spawnPoint;

  void SpawnEnemyTank();

  static void reflect();
};

}  // namespace bolt::world
