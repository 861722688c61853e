#pragma once
// CarOn: the guns of the hero's vehicle form.
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::audio {
class AudioSource;
}

namespace bolt::combat {

/// Shows the stored hero's gun set (`Jet`) at start; its muzzles are the markers tagged "Shoot1"
/// and "Shoot2", looked for after every frame's movement until found. `tank_shooting` fires
/// one shot from each muzzle.
class CarOn : public Component {
 public:
  std::vector<ObjectRef> Jet;
  TemplateRef Shoot_template;
  CompRef<audio::AudioSource> fire_sound;
  ObjectRef shoot_1;
  ObjectRef shoot_2;

  void start() override;
  void lateUpdate() override;
  void tank_shooting();
  static void reflect();
};

}  // namespace bolt::combat
