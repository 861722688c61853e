#pragma once
// SpawnPlayerC: puts the hero at a spawn location, or makes one when the scene has none.
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::combat {

/// At start: a hero that came from an earlier scene (an object tagged "Player") moves to the
/// object its status sheet's `spawnPointName` names, unless a saved game has just been restored
/// (`onLoadGame`, cleared here); a scene without a hero gets a copy of `player` here, followed by
/// the orbit camera, with the pointer locked. Either way the hero's position is stored
/// ("PlayerX", "PlayerY", "PlayerZ").
class SpawnPlayerC : public Component {
 public:
  TemplateRef player;
  ObjectRef mainCam;
  /// Set by the kit's load screen while a saved game is restored; nothing in the game sets it.
  static inline bool onLoadGame = false;

  void start() override;
  static void reflect();

 private:
  void placeArrivingHero(Object& hero);
  void spawnHero();
  void removeOtherMainCameras();
  static void storePosition(const Object& hero);
};

}  // namespace bolt::combat
