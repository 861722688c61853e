#pragma once
// MeshRenderer: draws a primitive mesh with one of its materials.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/primitives.h"

namespace bolt::render {

/// A primitive ("box", "sphere", "cylinder", "capsule", "plane") drawn with
/// `materials[materialIndex]`; swapping the index recolours it (the hero colours). Run-time
/// property changes (setColor, setFloat) sit on top of the shown material until the material
/// changes. Works the same headless: the fields are the state, the renderer only reads them.
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  std::vector<MaterialRef> materials;
  int materialIndex = 0;

  /// Shows materials[index]; an index outside the list is logged and ignored.
  void SetMaterialIndex(int index);
  /// Replaces the material shown now (materials[materialIndex]; the list's first entry when empty).
  void setMaterial(const MaterialRef& material);
  /// The address of the material shown now, empty for the default white.
  MaterialRef sharedMaterial() const;

  /// Named run-time properties ("_Color", "_EmissionColor", "_Glossiness" or the short names);
  /// an unknown name or kind is logged and ignored.
  void setColor(std::string_view property, Color value);
  void setFloat(std::string_view property, float value);
  /// The property's value now: the run-time change if any, else the material's.
  Color getColor(std::string_view property) const;
  float getFloat(std::string_view property) const;

  /// The material drawn this frame, with the run-time changes applied.
  Material effectiveMaterial() const;
  /// The mesh to draw; nullopt (and one log line) for an unknown name.
  std::optional<MeshKind> meshKind() const;

  void onEnable() override;
  void onDisable() override;

  static void reflect();

 private:
  friend class FrameBuilder;
  const Material& baseMaterial() const;
  void dropOverrides();

  int worldSlot_ = -1;
  std::optional<Color> colorOverride_;
  std::optional<Color> emissionOverride_;
  std::optional<float> glossOverride_;
  // What the shown material was resolved from, so a field change by a file or the driver is seen.
  mutable const Material* resolved_ = nullptr;
  mutable std::string resolvedFrom_;
  mutable std::string meshFrom_;
  mutable std::optional<MeshKind> meshKind_;
  mutable bool meshWarned_ = false;
};

}  // namespace bolt::render
