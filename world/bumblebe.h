#pragma once
// bumblebe: dresses a model's animated body in the colour the shop stored.
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::world {

/// `ColorChange` gives the first mesh on the model's rig (a mesh below an animated part)
/// `newMaterial`[stored "Material"].
class bumblebe : public Component {
 public:
  std::vector<MaterialRef> newMaterial;

  void ColorChange();
  static void reflect();
};

}  // namespace bolt::world
