/*
 * Polls the combatant's health once a frame and marks each drop to low health with an icon copy
 * and a voice; `shown_` carries the state between frames.
 */
#include "flow/death_icon.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/combatant.h"

namespace bolt::flow {

void deathicon::start() {
  if (audio::AudioSource* v = deathvoice.get()) v->Stop();
}

void deathicon::lateUpdate() {
  const kits::combat::Combatant* sheet = kits::combat::combatantOf(object());
  if (!sheet) return;
  // Health 5, 2, 1, 3, 2 on successive frames marks twice: at the first 2 and, re-armed by the 3,
  // at the last.
  if (sheet->currentHealth() > kLowHealth) {
    shown_ = false;
    return;
  }
  if (shown_) return;
  shown_ = true;
  if (const Object* icon = Death_icon.get()) {
    Object* copy = engine().instantiate(*icon, object().position(), Quat(1, 0, 0, 0));
    copy->setActive(true);
    engine().destroyAfter(copy, 2.0f);
  }
  if (audio::AudioSource* v = deathvoice.get()) v->Play();
}

void deathicon::reflect() {
  Registry::get()
      .type<deathicon>("deathicon")
      .field("Death_icon", &deathicon::Death_icon)
      .field("deathvoice", &deathicon::deathvoice);
}

}  // namespace bolt::flow
