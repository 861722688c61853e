/*
 * Plays the shop's particle burst and voice when a class-wide flag is raised. Each component
 * raises its own flag in start; its fixedUpdate clears the flag and starts a sequence that waits
 * and then acts. Raises made between two physics steps count as one.
 */
#include "shop/showcase_effects.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"

namespace bolt::shop {

namespace {
constexpr float kParticleDelay = 2.0f;
constexpr float kParticleLife = 1.5f;
constexpr float kVoiceDelay = 0.1f;
}  // namespace

void InappParticel::start() { particel_play = true; }

void InappParticel::fixedUpdate() {
  if (!particel_play) return;
  // Cleared first, so one raise gives one burst; a raise during the 2 s wait starts another that
  // overlaps it.
  particel_play = false;
  startSequence(burst());
}

Sequence InappParticel::burst() {
  co_await wait(kParticleDelay);
  // The spawn point is looked up when the effect is due: the stage may have changed meanwhile.
  Object* at = P_Position.get();
  if (!at) {
    engine().log().print("{}: InappParticel has no P_Position to spawn at", object().path());
    co_return;
  }
  // Quat takes w first, so the copy is unrotated. It goes about 3.5 s (2 + 1.5) after the step
  // that took the flag.
  if (Object* copy = data::spawn(engine(), Particle, at->position(), Quat(1, 0, 0, 0)))
    engine().destroyAfter(copy, kParticleLife);
}

// Opening the scene sounds the voice twice: at once here, then 0.1 s after the physics step that
// takes the flag.
void DeerVoiceInaap::start() {
  play();
  Voice_play = true;
}

void DeerVoiceInaap::fixedUpdate() {
  if (!Voice_play) return;
  Voice_play = false;
  startSequence(replay());
}

Sequence DeerVoiceInaap::replay() {
  co_await wait(kVoiceDelay);
  play();
}

void DeerVoiceInaap::play() {
  if (audio::AudioSource* voice = Voice.get())
    voice->Play();
  else
    engine().log().print("{}: DeerVoiceInaap has no Voice to play", object().path());
}

void InappParticel::reflect() {
  Registry::get()
      .type<InappParticel>("InappParticel")
      .field("Particle", &InappParticel::Particle)
      .field("P_Position", &InappParticel::P_Position)
      .staticField("particel_play", &InappParticel::particel_play, Lifetime::Run);
}

void DeerVoiceInaap::reflect() {
  Registry::get()
      .type<DeerVoiceInaap>("DeerVoiceInaap")
      .field("Voice", &DeerVoiceInaap::Voice)
      .staticField("Voice_play", &DeerVoiceInaap::Voice_play, Lifetime::Run);
}

}  // namespace bolt::shop
