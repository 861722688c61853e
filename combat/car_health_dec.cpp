/*
 * Runs a car's explosion from button offer to removal. The trigger callbacks show and hide the
 * button, Blast starts the sequence, and blowing_ ties them together by blocking both a new offer
 * and a second run.
 */
#include "combat/car_health_dec.h"

#include "base/level_counters.h"
#include "base/scene_refs.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/render/particle_system.h"

namespace bolt::combat {

namespace {

constexpr float kCountAfter = 2.5f;

}  // namespace

void CarHealth_dec::start() {
  // Silences the burst and the sound in case the scene has them playing from the start.
  if (auto* p = Blast_particles.get()) p->Stop();
  if (auto* s = blast.get()) s->Stop();
}

void CarHealth_dec::onTriggerEnter(Component& other) {
  if (!blowing_ && other.object().tag() == "Player") base::setShown(Blastbutton, true);
}

void CarHealth_dec::onTriggerExit(Component& other) {
  // Needs no check of blowing_, as hiding a button that blowUp has already hidden changes nothing.
  if (other.object().tag() == "Player") base::setShown(Blastbutton, false);
}

void CarHealth_dec::Blast() {
  // One car is one count: a second press while it burns would count it twice.
  if (blowing_) return;
  // Never cleared, because the sequence ends by destroying the car.
  blowing_ = true;
  startSequence(blowUp());
}

Sequence CarHealth_dec::blowUp() {
  if (auto* s = blast.get()) s->Play();
  if (auto* p = Blast_particles.get()) p->Play();
  base::setShown(On_Object, false);
  base::setShown(Off_Object, true);
  base::setShown(Blastbutton, false);
  co_await wait(kCountAfter);
  // Counted after the wait, so the kill shows up as the wreck goes, and before destroy, which ends
  // this object.
  ++base::LevelCounters::NOK;
  object().destroy();
}

void CarHealth_dec::reflect() {
  Registry::get()
      .type<CarHealth_dec>("CarHealth_dec")
      .field("On_Object", &CarHealth_dec::On_Object)
      .field("Off_Object", &CarHealth_dec::Off_Object)
      .field("Blast_particles", &CarHealth_dec::Blast_particles)
      .field("Blastbutton", &CarHealth_dec::Blastbutton)
      .field("blast", &CarHealth_dec::blast)
      .op("Blast", &CarHealth_dec::Blast);
}

}  // namespace bolt::combat
