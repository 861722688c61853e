/*
 * Keeps what a mesh object shows: a primitive, one of its materials, and run-time changes laid
 * over that material. baseMaterial and meshKind resolve the public fields and cache each result
 * beside the string it came from, so a field written from outside is noticed on the next call.
 * effectiveMaterial copies the base and applies the overrides, and the property getters read
 * through it.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/render_world.h"

namespace bolt::render {

void MeshRenderer::onEnable() { RenderWorld::of(engine()).meshes.add(this, worldSlot_); }

void MeshRenderer::onDisable() {
  if (worldSlot_ >= 0) RenderWorld::of(engine()).meshes.remove(worldSlot_);
}

void MeshRenderer::SetMaterialIndex(int index) {
  if (index < 0 || index >= static_cast<int>(materials.size())) {
    engine().log().print("MeshRenderer on {}: material index {} is outside its {} materials", object().path(), index,
                         materials.size());
    return;
  }
  // Choosing the current index again keeps the run-time changes; setMaterial drops them even when
  // given an equal material.
  if (index != materialIndex) dropOverrides();
  materialIndex = index;
}

void MeshRenderer::setMaterial(const MaterialRef& material) {
  dropOverrides();
  if (materials.empty()) {
    materials.push_back(material);
    materialIndex = 0;
  } else if (materialIndex >= 0 && materialIndex < static_cast<int>(materials.size())) {
    materials[static_cast<size_t>(materialIndex)] = material;
  } else {
    // materialIndex is a public field and may be out of range here. The first entry is replaced
    // and the index reset, so the new material is the one shown.
    materials[0] = material;
    materialIndex = 0;
  }
}

MaterialRef MeshRenderer::sharedMaterial() const {
  // An out-of-range index is not logged here; it reads as an empty address, which baseMaterial
  // likewise resolves to the default material.
  if (materialIndex < 0 || materialIndex >= static_cast<int>(materials.size())) return {};
  return materials[static_cast<size_t>(materialIndex)];
}

void MeshRenderer::dropOverrides() {
  colorOverride_.reset();
  emissionOverride_.reset();
  glossOverride_.reset();
}

const Material& MeshRenderer::baseMaterial() const {
  const bool inRange = materialIndex >= 0 && materialIndex < static_cast<int>(materials.size());
  // The two branches differ in value category, so the result is a temporary string whose life this
  // reference extends to the end of the function.
  const std::string& address = inRange ? materials[static_cast<size_t>(materialIndex)].path : std::string();
  // The null test matters on the first call: resolvedFrom_ starts empty and would otherwise match
  // an empty address.
  if (!resolved_ || address != resolvedFrom_) {
    resolved_ = &MaterialLibrary::of(engine()).get(address);
    resolvedFrom_ = address;
  }
  return *resolved_;
}

Material MeshRenderer::effectiveMaterial() const {
  // A copy, so the overrides do not reach the library's material, which other renderers share.
  Material m = baseMaterial();
  if (colorOverride_) m.color = *colorOverride_;
  if (emissionOverride_) m.emission = *emissionOverride_;
  if (glossOverride_) m.glossiness = *glossOverride_;
  return m;
}

std::optional<MeshKind> MeshRenderer::meshKind() const {
  // The second half covers a first call with an empty mesh name, which equals the initial
  // meshFrom_. Once an unknown name has been logged, meshWarned_ keeps later calls quiet until
  // mesh changes.
  if (mesh != meshFrom_ || (!meshKind_ && !meshWarned_)) {
    meshFrom_ = mesh;
    meshKind_ = meshKindFromName(mesh);
    meshWarned_ = false;
    if (!meshKind_) {
      meshWarned_ = true;
      engine().log().print("MeshRenderer on {}: unknown mesh \"{}\" (box, sphere, cylinder, capsule or plane)",
                           object().path(), mesh);
    }
  }
  return meshKind_;
}

void MeshRenderer::setColor(std::string_view property, Color value) {
  const auto p = materialPropertyFromName(property);
  // An empty optional equals neither value, so unknown names reach the log, as does a known
  // property of the wrong kind such as "glossiness".
  if (p == MaterialProperty::Color) colorOverride_ = value;
  else if (p == MaterialProperty::Emission) emissionOverride_ = value;
  else engine().log().print("MeshRenderer on {}: no colour property \"{}\"", object().path(), property);
}

void MeshRenderer::setFloat(std::string_view property, float value) {
  if (materialPropertyFromName(property) == MaterialProperty::Glossiness) glossOverride_ = value;
  else engine().log().print("MeshRenderer on {}: no number property \"{}\"", object().path(), property);
}

Color MeshRenderer::getColor(std::string_view property) const {
  const auto p = materialPropertyFromName(property);
  const Material m = effectiveMaterial();
  if (p == MaterialProperty::Color) return m.color;
  if (p == MaterialProperty::Emission) return m.emission;
  engine().log().print("MeshRenderer on {}: no colour property \"{}\"", object().path(), property);
  // Zero in all four channels, alpha included.
  return Color(0);
}

float MeshRenderer::getFloat(std::string_view property) const {
  if (materialPropertyFromName(property) == MaterialProperty::Glossiness) return effectiveMaterial().glossiness;
  engine().log().print("MeshRenderer on {}: no number property \"{}\"", object().path(), property);
  return 0;
}

void MeshRenderer::reflect() {
  Registry::get()
      .type<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("materials", &MeshRenderer::materials)
      .field("materialIndex", &MeshRenderer::materialIndex)
      .op("SetMaterialIndex", &MeshRenderer::SetMaterialIndex);
}

}  // namespace bolt::render
