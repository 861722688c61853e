#pragma once
// dragon_attack: the dragon's fire breath. The button hides while the breath is out.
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

class dragon_attack : public Component {
 public:
  /// Per hero, picked by the stored hero number at start.
  std::vector<ObjectRef> Robots;
  CompRef<anim::Animator> Robot_fireball;
  /// The breath's marker, looked up by tag "Shoot5" while missing.
  ObjectRef Shoot;
  TemplateRef robot_atk;
  CompRef<audio::AudioSource> Robot_fir;
  ObjectRef Atk_btn;

  void Robot_fire();
  void Second_Power();

  void start() override;
  void update() override;

  static void reflect();

 private:
  Sequence breathe();

  ObjectRef model_;
};

}  // namespace bolt::combat
