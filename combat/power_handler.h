#pragma once
// Power_Handler: the level's one-use power button, and the playable height.
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace bolt::anim {
class Animator;
}
namespace bolt::audio {
class AudioSource;
}

namespace bolt::combat {

/// One per gameplay scene. Odd levels offer the second power (a projectile burst), even levels
/// the first (a ground slam that cracks the floor); each button hides for good once pressed.
/// Every frame it keeps the hero at or below `kHeightCap` and the hero's map marker unturned.
class Power_Handler : public Component {
 public:
  static constexpr float kHeightCap = 100.0f;

  /// One entry per hero number.
  std::vector<ObjectRef> Transformers;
  ObjectRef player;
  CompRef<anim::Animator> anim;
  /// Looked up by the tags "particle_Obj_1", "particle_Obj_2" and "follow_me" until found.
  ObjectRef particle_Obj_1, particle_Obj_2, map_obj;
  ObjectRef Power_btn_1, Power_btn_2;
  TemplateRef particle_Template_1, particle_Template_2, cracks_collider;
  CompRef<audio::AudioSource> sound_power_1, sound_power_2;
  /// Local position the second power's marker takes before the burst leaves it.
  Vec3 Projectile_position{0, 1, 2};

  void start() override;
  void update() override;

  void Power1();
  void Power2();

  static void reflect();

 private:
  void findMarkers();
  void capHeight();
  Sequence slam();
  Sequence burst();
  /// A copy of `templ` whose hit volumes strike for the hero, removed after `seconds`.
  void spawnEffect(const TemplateRef& templ, Vec3 at, Quat rotation, float seconds);
};

}  // namespace bolt::combat
