#pragma once
// Ability unlocks: volumes that reveal an ability's object when the hero walks in, and the
// inert marker component some fire effects carry.
#include "platform/core/component.h"

namespace bolt::combat {

class fireAttack : public Component {
 public:
  ObjectRef FireAttack;

  void Fire_ATk();

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool taken_ = false;
};

class attack : public Component {
 public:
  ObjectRef E_Attack;

  void Attack();

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool taken_ = false;
};

/// Marks fire effects; it does nothing.
class firepartical : public Component {
 public:
  static void reflect();
};

}  // namespace bolt::combat
