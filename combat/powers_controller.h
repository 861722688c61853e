#pragma once
// PowersController: how often each of three kit powers may still be used.
#include "platform/core/component.h"

namespace bolt::audio {
class AudioSource;
}

namespace bolt::combat {

/// Each use compares its counter with the power's allowance, then counts: while the counter
/// was below the allowance the button stays up and the power's sound plays; from then on the
/// button hides and nothing sounds. Counters start at 0 with the scene and only grow.
class PowersController : public Component {
 public:
  static constexpr int kFireBallUses = 2;
  static constexpr int kFireUses = 2;
  static constexpr int kSpellUses = 7;

  ObjectRef FireButton, FireBallButton, MegicSpellButton;
  CompRef<audio::AudioSource> Sound_Fire, Sound_FireBall, Sound_Spell;
  int fireBall = 0;
  int fire = 0;
  int spell = 0;

  void FireBall_Power();
  void Fire_Power();
  void MegicSpell_Power();

  static void reflect();
};

}  // namespace bolt::combat
