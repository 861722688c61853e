#pragma once
// Torret: the missile turret the player turns and fires; Turret: the hero's turret pick-up.
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::world {

/// Turns by the "Horizontal" axis within ±45° of its rest yaw (the step that reaches a limit
/// snaps back to ±44°) and fires missiles from four sets of launch points; the four shoot
/// operations share one launch index, so shots cycle through the points whatever fires them.
class Torret : public Component {
 public:
  float rotateSpeed = 60.0f;
  std::vector<TemplateRef> missileType;
  std::vector<ObjectRef> launchPositionTorret;
  std::vector<ObjectRef> launchPositionSide;
  std::vector<ObjectRef> launchPositionUp;
  std::vector<ObjectRef> launchPositionSideNormal;
  TemplateRef muzzleFlash;
  float horizontal = 0.0f;
  int i = 0;

  void update() override;
  void fixedUpdate() override;

  void ShootTorret(int slotM);
  void ShootSideTorret(int slotM);
  void ShootSideTorretNormalBullet(int slotM);
  void ShootUpTorret(int slotM);

  static void reflect();

 private:
  void shoot(const std::vector<ObjectRef>& from, int slotM, bool flash);
  void clampYaw();
};

/// On the hero: its button is hidden until the hero touches an object tagged "Turret" (which
/// goes), and hidden again by `turret()` once the turret skill has been used.
class Turret : public Component {
 public:
  ObjectRef turret_btn;

  void start() override;
  void onTriggerEnter(Component& other) override;
  void turret();

  static void reflect();
};

}  // namespace bolt::world
