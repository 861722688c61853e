#pragma once
// Fire_Reaction: on a child of a burnable object (a parked car). The hero's attack collider
// touching it burns the object: a wreck for a while, an explosion, a coin drop.
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/types.h"

namespace bolt::audio {
class AudioSource;
}

namespace bolt::combat {

class Fire_Reaction : public Component {
 public:
  ObjectRef MainpParent;
  TemplateRef spawnCar;
  TemplateRef blastparticle;
  CompRef<audio::AudioSource> blast;
  ObjectRef particles;
  ObjectRef dumyforCar;
  int firehitCount = 0;
  Vec3 Position{0};
  Vec3 Position1{0};
  TemplateRef Coins;

  void DestroyThings();

  void start() override;
  void onTriggerEnter(Component& other) override;

  static void reflect();

 private:
  void burn();

  // Once: without a parent to switch off, nothing else would end the reaction.
  bool burnt_ = false;
};

}  // namespace bolt::combat
