#pragma once
// Attacks: the hero's special moves, one button each. A press plays an animator state, blocks
// the move's button, runs the move's timed sequence (effect copies at markers on the hero's
// model, the hero's attack collider switched on and off) and gives the button back.
#include <vector>

#include "combat/attacks_pool.h"
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::anim {
class Animator;
}
namespace bolt::audio {
class AudioSource;
}

namespace bolt::combat {

struct AttackMove;

class Attacks : public Component {
 public:
  // Per hero, picked by the stored hero number at start.
  std::vector<ObjectRef> Players;
  std::vector<TemplateRef> Particles;
  std::vector<ObjectRef> E_planes;
  /// The button group of each hero's moves: the picked one is shown, the others hidden.
  std::vector<ObjectRef> Attack_btns;

  ObjectRef Player;
  CompRef<anim::Animator> Player_Anim;
  TemplateRef Particle;
  ObjectRef E_plane;

  TemplateRef robot_atk, Ball_atk, Shakti, Shakti1, firepartical, Super_One;
  CompRef<audio::AudioSource> Robot_fir, special_attack_robot, special_attack_robot1, Ball_Power;
  CompRef<anim::Animator> ball_anim;
  ObjectRef btn_power1, btn_power3, Rocket_btn, Car_Rocket_btn, Drone_Rocket_btn, Deer_ROCKER_BTN, Super_Hero_btn,
      ball_power1, ballshootbtn, ballcanves, Button, Button3;

  // Markers on the hero's or vehicle's model, looked up by tag while missing.
  ObjectRef Particle_position, Particle_position2, Particle_position5, Particle_position3, Particle_position4, Shoot,
      Shoot5, bshoot1, bshoot2, Car_Rock, Car_Rock1, Rocket_Deer, Rocket_Deer1, Drone_Rock, Drone_Rock1,
      Super_One_Location;

  void Power1();
  void power2();
  void power3();
  void power4();
  void Robot_shoot();
  void Ball_shoot();
  void specialattack();
  void Car_Rocket();
  void Drone_Rocket();
  void Deer_Rocket();
  void specialattack2();
  void ball_attack();
  void SuperHero_Power_1();

  /// Starts the named move as its button would; false when there is no move of that name.
  bool play(std::string_view move);
  /// Effect copies out in the world now (the driver and tests read it).
  int liveEffects() const { return static_cast<int>(pool_.busyCount()); }

  void start() override;
  void update() override;
  void lateUpdate() override;

  static void reflect();

 private:
  void begin(const AttackMove& move);
  Sequence run(const AttackMove& move);
  Object* spawnEffect(const TemplateRef& effect, ObjectRef marker, bool heroRotation);
  void setPlane(bool on);
  void findMarkers();

  EffectPool pool_;
};

}  // namespace bolt::combat
