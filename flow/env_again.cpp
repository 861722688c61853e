/*
 * Switches off a mesh and a collider when the attack collider enters, then hands both to a timed
 * sequence that switches them on again.
 */
#include "flow/env_again.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/physics/colliders.h"
#include "platform/render/mesh_renderer.h"

namespace bolt::flow {

void ENV_Again::onTriggerEnter(Component& other) {
  if (other.object().tag() != "E_Plane") return;
  auto* mesh = object().getInChildren<render::MeshRenderer>(true);
  auto* box = object().getInChildren<physics::BoxCollider>(true);
  // Either part may be absent; the other still goes and returns.
  if (mesh) mesh->setEnabled(false);
  if (box) box->setEnabled(false);
  startSequence(comeBack(mesh, box));
}

// Takes handles rather than raw pointers, because the parts may be destroyed during the wait; each
// is looked up again afterwards.
Sequence ENV_Again::comeBack(CompRef<render::MeshRenderer> mesh, CompRef<physics::BoxCollider> box) {
  co_await wait(kAwaySeconds);
  if (auto* m = mesh.get()) m->setEnabled(true);
  if (auto* b = box.get()) b->setEnabled(true);
}

void ENV_Again::reflect() { Registry::get().type<ENV_Again>("ENV_Again"); }

}  // namespace bolt::flow
