#pragma once
// The colour dressers: material_change on the shop's hero models, color and Color2 on hero
// models of the other scenes. They give a model the material of the chosen colour ("Material").
#include <vector>

#include "base/shop_requests.h"
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::render {
class MeshRenderer;
}

namespace bolt::shop {

/// The mesh that wears a model's colour: the first MeshRenderer on `model` or below it, depth
/// first in child order, hidden parts included (a model's other body may be switched off while
/// it is dressed). nullptr when there is none.
render::MeshRenderer* colourMesh(Object& model);

/// Dresses a shop hero model in the chosen colour when asked (`ColorChange`), and answers the
/// class-wide recolour request `base::inapppurchaseShared::Color1` at every physics step.
class material_change : public Component {
 public:
  /// One material per colour: red, yellow, blue, green.
  std::vector<MaterialRef> newMaterial;
  /// Dress every entry of `body_parts` rather than only the model's own first mesh.
  bool multi_bodypart = false;
  std::vector<ObjectRef> body_parts;

  void ColorChange();
  void fixedUpdate() override;

  static void reflect();

 private:
  Sequence lowerRequest();
  SequenceHandle lowering_;
};

/// Dresses a hero model of another scene in the chosen colour when its scene starts.
class color : public Component {
 public:
  std::vector<MaterialRef> Materials;
  bool multi_bodypart = false;
  std::vector<ObjectRef> body_parts;

  void start() override;

  static void reflect();
};

/// Dresses the single mesh of its own object in the chosen colour when its scene starts.
class Color2 : public Component {
 public:
  std::vector<MaterialRef> Materials;

  void start() override;

  static void reflect();
};

}  // namespace bolt::shop
