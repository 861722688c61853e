/*
 * Plays a hero's fire breath as a timed sequence: pose, short delay, projectile, sound, then the
 * button again. start picks the model and its animator, update keeps looking for the marker the
 * breath leaves from, and the sequence uses both.
 */
#include "combat/dragon_attack.h"

#include "base/entries.h"
#include "base/scene_refs.h"
#include "combat/weapon_parts.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

void dragon_attack::start() {
  model_ = base::heroEntry(*this, Robots, "Robots");
  // Overwrites the registered field, so the animator belongs to the hero picked here whatever the
  // scene had set.
  Robot_fireball = base::animatorOf(model_);
  if (auto* a = Robot_fir.get()) a->Stop();
}

void dragon_attack::update() { base::findTaggedWhileMissing(engine(), Shoot, "Shoot5"); }

// Each call starts a new sequence with no check for one already running; hiding the button is what
// holds back a second press.
void dragon_attack::Robot_fire() { startSequence(breathe()); }

// Only the pose: the second move of this hero carries no effect of its own.
void dragon_attack::Second_Power() { playState(Robot_fireball, "KB_Projectile_Up"); }

Sequence dragon_attack::breathe() {
  playState(Robot_fireball, "KB_Projectile_4");
  base::setShown(Atk_btn, false);
  // The 0.3 s lets the pose get under way before the projectile appears. With the 1 s of sound
  // below, the button is hidden for 1.3 s.
  co_await wait(0.3f);
  // The marker is read after the wait, so the breath leaves from where it is at that moment.
  spawnAtMarker(engine(), robot_atk, Shoot, heroOfModel(model_), 4);
  if (auto* a = Robot_fir.get()) a->Play();
  co_await wait(1);
  if (auto* a = Robot_fir.get()) a->Stop();
  base::setShown(Atk_btn, true);
}

void dragon_attack::reflect() {
  Registry::get()
      .type<dragon_attack>("dragon_attack")
      .field("Robots", &dragon_attack::Robots)
      .field("Robot_fireball", &dragon_attack::Robot_fireball)
      .field("Shoot", &dragon_attack::Shoot)
      .field("robot_atk", &dragon_attack::robot_atk)
      .field("Robot_fir", &dragon_attack::Robot_fir)
      .field("Atk_btn", &dragon_attack::Atk_btn)
      .op("Robot_fire", &dragon_attack::Robot_fire)
      .op("Second_Power", &dragon_attack::Second_Power);
}

}  // namespace bolt::combat
