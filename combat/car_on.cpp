/*
 * Shows the current hero's gun set and fires from two muzzle markers. The markers are searched for
 * by tag in lateUpdate, and tank_shooting uses whichever have been found by then.
 */
#include "combat/car_on.h"

#include "base/entries.h"
#include "base/scene_refs.h"
#include "combat/hero_hud.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"

namespace bolt::combat {

void CarOn::start() { base::setShown(base::heroEntry(*this, Jet, "Jet"), true); }

void CarOn::lateUpdate() {
  base::findTaggedWhileMissing(engine(), shoot_1, "Shoot1");
  base::findTaggedWhileMissing(engine(), shoot_2, "Shoot2");
}

// The sound plays once per call, not once per muzzle. A muzzle not found yet is skipped, so with
// one marker known a single shot leaves. Copies get a fixed rotation rather than the muzzle's, and
// each is removed after kShotLifetime.
void CarOn::tank_shooting() {
  if (audio::AudioSource* s = fire_sound.get()) s->Play();
  for (ObjectRef muzzle : {shoot_1, shoot_2})
    if (Object* at = muzzle.get())
      if (Object* copy = data::spawn(engine(), Shoot_template, at->position(), Quat(1, 0, 0, 0)))
        engine().destroyAfter(copy, kShotLifetime);
}

void CarOn::reflect() {
  Registry::get()
      .type<CarOn>("CarOn")
      .field("Jet", &CarOn::Jet)
      .field("Shoot_template", &CarOn::Shoot_template)
      .field("fire_sound", &CarOn::fire_sound)
      .field("shoot_1", &CarOn::shoot_1)
      .field("shoot_2", &CarOn::shoot_2)
      .op("tank_shooting", &CarOn::tank_shooting);
}

}  // namespace bolt::combat
