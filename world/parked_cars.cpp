/*
 * Handles two separate concerns of parked vehicle models. CarModelColider detaches the map icon at
 * start and on the hero's touch, and runs a timed sequence that gives the body's box back. truck
 * turns the saved colour number into an entry of its material list; ColorChange puts it on the
 * model or its listed parts, while fixedUpdate puts it on the object's own mesh for as long as the
 * shared Color1 request stands.
 */
#include "world/parked_cars.h"

#include "base/progress_keys.h"
#include "base/shop_requests.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/physics/colliders.h"
#include "platform/render/mesh_renderer.h"

namespace bolt::world {

namespace {

// The car's own body: the box on the nearest object above the model that has one (the model's
// own trigger, which hears the hero, is not it).
physics::BoxCollider* boxAbove(Object& self) {
  for (Object* p = self.parent(); p; p = p->parent())
    if (auto* box = p->get<physics::BoxCollider>()) return box;
  return nullptr;
}

void dress(Object& model, const MaterialRef& material) {
  if (auto* mesh = model.getInChildren<render::MeshRenderer>(true)) mesh->setMaterial(material);
}

}  // namespace

void CarModelColider::start() {
  clearIcon();
  // A model with no box above it skips the whole switch-off, and no sequence is started.
  if (physics::BoxCollider* box = boxAbove(object())) {
    box->setEnabled(false);
    startSequence(enableColliderLater(box));
  }
}

void CarModelColider::onTriggerEnter(Component& other) {
  if (other.object().tag() == "Player") clearIcon();
}

void CarModelColider::clearIcon() {
  if (auto* icon = kits::minimap::markerOnOrAbove(object())) icon->clearTarget();
}

Sequence CarModelColider::enableColliderLater(CompRef<physics::BoxCollider> box) {
  co_await wait(kColliderOffFor);
  // The box may have gone during the wait, so the reference is resolved again instead of keeping a
  // raw pointer.
  if (physics::BoxCollider* b = box.get()) b->setEnabled(true);
}

void CarModelColider::reflect() { Registry::get().type<CarModelColider>("CarModelColider"); }

const MaterialRef* truck::chosenMaterial() const {
  const int chosen = base::keys::Material.get();
  // With four materials, 0 to 3 are accepted, while -1 or 4 is logged and gives null. The result
  // points into newMaterial, so it must not be kept across a change to that list.
  if (chosen >= 0 && static_cast<size_t>(chosen) < newMaterial.size()) return &newMaterial[static_cast<size_t>(chosen)];
  engine().log().print("{}: truck has no material for colour {} (the scene gives {})", object().path(), chosen,
                       newMaterial.size());
  return nullptr;
}

void truck::ColorChange() {
  const MaterialRef* material = chosenMaterial();
  if (!material) return;
  // With multi_bodypart set, only the listed parts are dressed; the model itself is left out
  // unless it is in the list.
  if (!multi_bodypart) {
    dress(object(), *material);
    return;
  }
  for (ObjectRef part : body_parts)
    if (Object* o = part.get()) dress(*o, *material);
}

// Unlike ColorChange, this looks for a mesh on the object itself and not below it. The timer that
// ends the request starts even if there was no mesh or material to change.
void truck::fixedUpdate() {
  if (!base::inapppurchaseShared::Color1) return;
  if (auto* mesh = object().get<render::MeshRenderer>())
    if (const MaterialRef* material = chosenMaterial()) mesh->setMaterial(*material);
  // One lowering per raise: the request stands for a second, then ends.
  if (!engine().sequences().running(lowering_)) lowering_ = startSequence(lowerRequest());
}

Sequence truck::lowerRequest() {
  co_await wait(kRequestLasts);
  // Color1 is shared, so this ends the request for every truck at once.
  base::inapppurchaseShared::Color1 = false;
}

void truck::reflect() {
  Registry::get()
      .type<truck>("truck")
      .field("newMaterial", &truck::newMaterial)
      .field("multi_bodypart", &truck::multi_bodypart)
      .field("body_parts", &truck::body_parts)
      .op("ColorChange", &truck::ColorChange);
}

}  // namespace bolt::world
