#pragma once
// CarHealth_dec: a parked car the hero can blow up, counted as a kill.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace bolt::audio {
class AudioSource;
}
namespace bolt::render {
class ParticleSystem;
}

namespace bolt::combat {

/// The hero ("Player") beside the car (in its trigger volume) is offered `Blastbutton`;
/// `Blast` swaps the intact look for the wreck with a sound and a burst, and 2.5 s later adds
/// 1 to the level's kill counter and removes the car. A car already blowing up ignores a
/// second press and offers its button no more.
class CarHealth_dec : public Component {
 public:
  ObjectRef On_Object, Off_Object;
  CompRef<render::ParticleSystem> Blast_particles;
  ObjectRef Blastbutton;
  CompRef<audio::AudioSource> blast;

  void start() override;
  void onTriggerEnter(Component& other) override;
  void onTriggerExit(Component& other) override;
  void Blast();

  static void reflect();

 private:
  Sequence blowUp();

  bool blowing_ = false;
};

}  // namespace bolt::combat
