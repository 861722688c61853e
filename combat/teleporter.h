#pragma once
// TeleporterC: a trigger volume that takes the hero to another scene, at a named spawn point.
#include <string>

#include "platform/core/component.h"

namespace bolt::combat {

/// When the hero ("Player") enters, and either `allowMountEnter` is set or the player is not
/// held frozen, its status sheet is given `spawnPointName` (where `SpawnPlayerC` of the next
/// scene places it) and `ChangeMap` runs.
class TeleporterC : public Component {
 public:
  std::string teleportToMap = "Level1";
  std::string spawnPointName = "PlayerSpawn1";
  bool allowMountEnter = true;

  void onTriggerEnter(Component& other) override;
  /// Every "Mount" is asked to "DestroySelf" (one without it is left as it is), then
  /// `teleportToMap` loads. A scene the content does not have is logged and nothing changes.
  void ChangeMap();
  static void reflect();

 private:
  bool sceneExists() const;
};

}  // namespace bolt::combat
