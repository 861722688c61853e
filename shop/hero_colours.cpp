/*
 * Puts the material of the stored colour choice on hero models. The choice is an index into each
 * component's own material list, so those lists must keep the same colour order. Two of the
 * components dress once at start; the shop's one dresses on a direct call, and also at each
 * physics step while the shared recolour flag is up.
 */
#include "shop/hero_colours.h"

#include "base/progress_keys.h"
#include "base/shop_requests.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/render/mesh_renderer.h"
#include "shop/inapppurchase.h"

namespace bolt::shop {

namespace keys = base::keys;

namespace {

/// The material of the chosen colour, or null (logged) when the list has no entry for it.
const MaterialRef* chosenMaterial(const Component& self, const std::vector<MaterialRef>& materials) {
  const int chosen = keys::Material.get();
  // The pointer leads into the caller's list, so it is good only until that list changes. With 3
  // materials, colours 0 to 2 are found and 3 is logged and gives null.
  if (chosen >= 0 && static_cast<size_t>(chosen) < materials.size()) return &materials[static_cast<size_t>(chosen)];
  self.engine().log().print("{}: {} has no material for colour {} (the scene gives {})", self.object().path(),
                            self.type().name, chosen, materials.size());
  return nullptr;
}

void dress(Object& model, const MaterialRef& material) {
  if (render::MeshRenderer* mesh = colourMesh(model)) mesh->setMaterial(material);
}

/// The rule shared by material_change and color: the model itself, or each listed body part.
void dressModel(const Component& self, const std::vector<MaterialRef>& materials, bool multi,
                const std::vector<ObjectRef>& parts) {
  // Looked up once before any mesh is touched, so a colour without a material leaves all the parts
  // as they were and logs a single line.
  const MaterialRef* material = chosenMaterial(self, materials);
  if (!material) return;
  if (!multi) {
    dress(self.object(), *material);
    return;
  }
  // In this mode the component's own model is dressed only if it is listed too; empty references
  // are skipped.
  for (ObjectRef part : parts)
    if (Object* o = part.get()) dress(*o, *material);
}

}  // namespace

render::MeshRenderer* colourMesh(Object& model) { return model.getInChildren<render::MeshRenderer>(true); }

void material_change::ColorChange() { dressModel(*this, newMaterial, multi_bodypart, body_parts); }

void material_change::fixedUpdate() {
  // The flag is shared by all instances, so one raise recolours each running model. This path
  // dresses the model's own first mesh and does not look at body_parts.
  if (!base::inapppurchaseShared::Color1) return;
  if (const MaterialRef* material = chosenMaterial(*this, newMaterial)) dress(object(), *material);
  // One lowering per raise: the request stands for a second, then ends.
  if (!engine().sequences().running(lowering_)) lowering_ = startSequence(lowerRequest());
}

Sequence material_change::lowerRequest() {
  co_await wait(1.0f);
  base::inapppurchaseShared::Color1 = false;
}

void color::start() { dressModel(*this, Materials, multi_bodypart, body_parts); }

void Color2::start() {
  // Looks on the object itself only, unlike colourMesh, which also searches the children.
  auto* mesh = object().get<render::MeshRenderer>();
  if (!mesh) {
    engine().log().print("{}: Color2 has no mesh on its object", object().path());
    return;
  }
  if (const MaterialRef* material = chosenMaterial(*this, Materials)) mesh->setMaterial(*material);
}

void material_change::reflect() {
  Registry::get()
      .type<material_change>("material_change")
      .field("newMaterial", &material_change::newMaterial)
      .field("multi_bodypart", &material_change::multi_bodypart)
      .field("body_parts", &material_change::body_parts)
      .op("ColorChange", &material_change::ColorChange);
}

void color::reflect() {
  Registry::get()
      .type<color>("color")
      .field("Materials", &color::Materials)
      .field("multi_bodypart", &color::multi_bodypart)
      .field("body_parts", &color::body_parts);
}

void Color2::reflect() { Registry::get().type<Color2>("Color2").field("Materials", &Color2::Materials); }

}  // namespace bolt::shop
