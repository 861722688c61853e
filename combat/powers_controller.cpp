/*
 * Limits three powers to a number of uses each. The public operations only choose a counter,
 * allowance, button and sound, and use() applies one rule to all of them.
 */
#include "combat/powers_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

namespace {

// The test comes before the count. With an allowance of 3, presses at counter 0, 1 and 2 keep the
// button and play the sound; the press at counter 3 hides the button silently.
void use(int& counter, int allowance, const ObjectRef& button, const CompRef<audio::AudioSource>& sound) {
  const bool left = counter < allowance;
  if (Object* b = button.get()) b->setActive(left);
  if (audio::AudioSource* s = sound.get(); s && left) s->Play();
  // Counts refused presses as well. The counters are registered fields, so a value set in the
  // scene shortens or extends the allowance.
  counter += 1;
}

}  // namespace

void PowersController::FireBall_Power() { use(fireBall, kFireBallUses, FireBallButton, Sound_FireBall); }
void PowersController::Fire_Power() { use(fire, kFireUses, FireButton, Sound_Fire); }
void PowersController::MegicSpell_Power() { use(spell, kSpellUses, MegicSpellButton, Sound_Spell); }

void PowersController::reflect() {
  Registry::get()
      .type<PowersController>("PowersController")
      .field("FireButton", &PowersController::FireButton)
      .field("FireBallButton", &PowersController::FireBallButton)
      .field("MegicSpellButton", &PowersController::MegicSpellButton)
      .field("Sound_Fire", &PowersController::Sound_Fire)
      .field("Sound_FireBall", &PowersController::Sound_FireBall)
      .field("Sound_Spell", &PowersController::Sound_Spell)
      .field("fireBall", &PowersController::fireBall)
      .field("fire", &PowersController::fire)
      .field("spell", &PowersController::spell)
      .op("FireBall_Power", &PowersController::FireBall_Power)
      .op("Fire_Power", &PowersController::Fire_Power)
      .op("MegicSpell_Power", &PowersController::MegicSpell_Power);
}

}  // namespace bolt::combat
