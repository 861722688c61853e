#pragma once
// MissileSpawner: launches a set number of missiles one after another, optionally turning.
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::world {

enum AxisToRotate : int { AroundX = 0, AroundY = 1, AroundZ = 2, noRotate = 3 };

/// From scene start, one spawn step at once and then every `spawnTicTime` seconds: turn 10°
/// about the chosen own axis, then launch (or, with none left, remove the spawner).
class MissileSpawner : public Component {
 public:
  TemplateRef missile;
  int number = 0;
  float spawnTicTime = 0.1f;
  float rotationSpeed = 10.0f;
  int way = noRotate;
  TemplateRef launchExplotion;
  int ricochetNumber = 0;
  ObjectRef newMissile;

  void start() override;
  void SpawnStep();
  static void reflect();
};

}  // namespace bolt::world
