#pragma once
// robo_attack: the robot's fire bolt, its flame thrower and its twin shot. Each button move
// plays a state, blocks its button for the whole sequence and gives it back at the end.
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::anim {
class Animator;
}
namespace bolt::audio {
class AudioSource;
}

namespace bolt::combat {

class robo_attack : public Component {
 public:
  // Per hero, picked by the stored hero number at start.
  std::vector<ObjectRef> Robots;
  std::vector<ObjectRef> plane;
  std::vector<ObjectRef> Robot_particles;

  CompRef<anim::Animator> Robot;
  CompRef<anim::Animator> Robot_fireball;
  /// The hero's flame collider (tagged "E_Plane"), on only while the flame burns.
  ObjectRef enemy_attack_fire;
  ObjectRef Robot_P;

  // Markers on the robot's model, looked up by tag while missing.
  ObjectRef Shoot, Shoot5, Shoot0;

  TemplateRef robot_atk, Shakti;
  CompRef<audio::AudioSource> Robot_fir, second_power;
  ObjectRef buttonINt2, buttonINt, buttonAnim, power2button;

  void Robot_fire();
  void Second_Power();
  void Robot_shoot();

  void start() override;
  void update() override;

  static void reflect();

 private:
  Sequence fire();
  Sequence flame();
  Object* shooter() const;
  void setFlame(bool on);

  ObjectRef model_;
};

}  // namespace bolt::combat
