/*
 * Recolours a model by walking its object tree to the first mesh that has an animator or animation
 * found through its parents, then giving that mesh the material chosen by the stored index.
 */
#include "world/bumblebe.h"

#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/render/mesh_renderer.h"

namespace bolt::world {

namespace {

bool onARig(const Object& o) { return o.getInParent<anim::Animator>() || o.getInParent<anim::Animation>(); }

/// Our renderer has no skinned meshes: a mesh moved by an animated rig stands in for one.
render::MeshRenderer* firstRiggedMesh(Object& o) {
  // Depth first, the object before its children, so child order decides which of several rigged
  // meshes is taken; the others keep their material.
  if (auto* r = o.get<render::MeshRenderer>(); r && onARig(o)) return r;
  for (Object* child : o.children())
    if (render::MeshRenderer* r = firstRiggedMesh(*child)) return r;
  return nullptr;
}

}  // namespace

void bumblebe::ColorChange() {
  render::MeshRenderer* mesh = firstRiggedMesh(object());
  if (!mesh) return;
  // When the lookup yields no material, the mesh stays as it is.
  if (auto material = base::entry(*this, newMaterial, base::keys::Material.get(), "newMaterial"))
    mesh->setMaterial(*material);
}

void bumblebe::reflect() {
  Registry::get().type<bumblebe>("bumblebe").field("newMaterial", &bumblebe::newMaterial).op("ColorChange", &bumblebe::ColorChange);
}

}  // namespace bolt::world
