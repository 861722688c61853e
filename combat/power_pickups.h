#pragma once
// power and powersss: trigger volumes that make the hero fire one of its kit skills.
#include "platform/core/component.h"

namespace bolt::combat {

/// Skill indices count from 0 into the hero controller's list; its keys and `fireSkill` count
/// from 1, so index 6 is key "7".
inline constexpr int kPowerSkillIndex = 6;
inline constexpr int kPowerSssSkillIndex = 4;

/// A pick-up in the level: the hero ("Player") walking in fires skill index 6 and takes it.
class power : public Component {
 public:
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool taken_ = false;  // the hero may touch with more than one collider in one step
};

/// On the hero (its object or a child volume): an object tagged "Power" entering it makes the
/// hero fire skill index 4 and is removed.
class powersss : public Component {
 public:
  void onTriggerEnter(Component& other) override;
  static void reflect();
};

}  // namespace bolt::combat
