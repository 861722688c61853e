#pragma once
// Weapon_handling (on the hero): touching a weapon pick-up shows the pick button; picking puts
// that weapon in the hero's hand for the rest of the level. Weapon_Number marks a pick-up.
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/types.h"

namespace bolt::combat {

/// On a weapon pick-up (tagged "Weapon"): which of the hero's weapons it gives, 1 to 3.
class Weapon_Number : public Component {
 public:
  int Number = 0;
  static void reflect();
};

class Weapon_handling : public Component {
 public:
  ObjectRef Weapon1, Weapon2, Weapon3;
  bool holdWeapon = false;
  /// The number of the pick-up last touched; 0 before any.
  int WeaponNumber = 0;
  /// Where that pick-up stood, relative to its parent.
  Vec3 WeaponPosition{0};
  ObjectRef Pick;
  ObjectRef CurrentWeapon;
  TemplateRef Instenatiate1, Instenatiate2, Instenatiate3;

  void pick();

  void start() override;
  void onTriggerEnter(Component& other) override;
  void onTriggerStay(Component& other) override;
  void onTriggerExit(Component& other) override;

  static void reflect();

 private:
  ObjectRef weapon(int number) const;
  const TemplateRef* takenMark(int number) const;
};

}  // namespace bolt::combat
