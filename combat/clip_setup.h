#pragma once
// Start-up set-up of a model's legacy clips: upper-body mixing and playback speed.
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::combat {

/// Makes the clips of `animationFile`, up to the first empty entry, move only `upperBody` on
/// `mainModel` (without one, the `mainModel` of the status sheet beside it), so the legs keep
/// walking while the arms strike.
class UpperBodyAnimationMixC : public Component {
 public:
  ObjectRef mainModel;
  ObjectRef upperBody;
  std::vector<ClipRef> animationFile = std::vector<ClipRef>(1);

  void start() override;
  static void reflect();
};

/// Sets the playback speed of each clip of `animations` on `model` to `speed`.
class SetAnimationSpeedC : public Component {
 public:
  ObjectRef model;
  std::vector<ClipRef> animations = std::vector<ClipRef>(1);
  float speed = 1.5f;

  void start() override;
  static void reflect();
};

}  // namespace bolt::combat
