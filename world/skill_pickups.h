#pragma once
// wolf, wolff and crow: pick-ups named after creatures that hand the hero a skill on touch.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::world {

/// Skill indices count from 0 into the hero controller's list (its keys count from 1).
inline constexpr int kWolffSkillIndex = 4;
inline constexpr int kCrowSkillIndex = 7;

/// Reveals a skill button on the touch canvas; the button's own press hides it again (`Wolf`).
class wolf : public Component {
 public:
  ObjectRef Wolf_btn;

  void onTriggerEnter(Component& other) override;
  void Wolf();
  static void reflect();

 private:
  bool taken_ = false;  // the hero may touch with more than one collider in one step
};

/// Fires one skill of the touching hero at once and goes.
class InstantSkillPickup : public Component {
 public:
  void onTriggerEnter(Component& other) override;

 protected:
  explicit InstantSkillPickup(int skillIndex) : skillIndex_(skillIndex) {}

 private:
  int skillIndex_;
  bool taken_ = false;
};

class wolff : public InstantSkillPickup {
 public:
  wolff() : InstantSkillPickup(kWolffSkillIndex) {}
  static void reflect();
};

class crow : public InstantSkillPickup {
 public:
  crow() : InstantSkillPickup(kCrowSkillIndex) {}
  static void reflect();
};

}  // namespace bolt::world
