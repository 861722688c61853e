#pragma once
// The shop's two showcase effects, a burst of particles and a voice, raised by class-wide
// flags whenever the shown hero changes.
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::audio {
class AudioSource;
}

namespace bolt::shop {

/// Spawns `Particle` at `P_Position` 2 s after each raise of `particel_play` (raised once when
/// the scene starts) and removes the copy 1.5 s later. The flag is class-wide, so of several
/// instances only the first to take a physics step answers a raise.
class InappParticel : public Component {
 public:
  TemplateRef Particle;
  ObjectRef P_Position;
  static inline bool particel_play = false;

  void start() override;
  void fixedUpdate() override;

  static void reflect();

 private:
  Sequence burst();
};

/// Plays `Voice` when the scene starts and again, from its start, 0.1 s after each raise of
/// the class-wide `Voice_play`.
class DeerVoiceInaap : public Component {
 public:
  CompRef<audio::AudioSource> Voice;
  static inline bool Voice_play = false;

  void start() override;
  void fixedUpdate() override;

  static void reflect();

 private:
  void play();
  Sequence replay();
};

}  // namespace bolt::shop
