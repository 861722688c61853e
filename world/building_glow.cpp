#include "world/building_glow.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/render/mesh_renderer.h"

namespace bolt::world {

namespace {
constexpr float kBlastLife = 1.5f;
constexpr float kBlackFor = 3.0f;

void collectRenderers(Object& o, std::vector<render::MeshRenderer*>& out) {
  for (render::MeshRenderer* r : o.getAll<render::MeshRenderer>()) out.push_back(r);
  for (Object* child : o.children()) collectRenderers(*child, out);
}
}  // namespace

void building_glow::start() {
  // A building is built of several boxes; every one of them blackens and comes back.
  std::vector<render::MeshRenderer*> renderers;
  collectRenderers(object(), renderers);
  dressed_.clear();
  for (render::MeshRenderer* r : renderers) dressed_.push_back({r, r->materials});
  count = 0;
}

void building_glow::onTriggerEnter(Component& other) {
  Object& o = other.object();
  if (o.pendingRemoval()) return;
  if (o.tag() == "E_Plane") {
    takeHit(o);
  } else if (o.tag() == "missile") {
    o.destroy();
    blast();
  }
}

void building_glow::takeHit(Object& attack) {
  // The hero's swing is a part of the hero that the next swing switches on again: removing it
  // would take the hero's melee away for the rest of the level, so it is only switched off.
  if (attack.parent()) {
    attack.setActive(false);
  } else {
    attack.destroy();
  }
  ++count;
  if (count == kHitsToBlast) blast();
}

void building_glow::blast() {
  const Vec3 at = object().position();
  const Vec3 below{at.x, at.y - static_cast<float>(buidling_down), at.z};
  if (!Blast_particles.empty())
    if (Object* effect = data::spawn(engine(), Blast_particles, below, Quat(1, 0, 0, 0)))
      engine().destroyAfter(effect, kBlastLife);
  for (Dressed& d : dressed_)
    if (render::MeshRenderer* r = d.renderer.get()) {
      r->materials.assign(std::max<size_t>(d.materials.size(), 1), blackMaterial);
    }
  count = 0;
  // A second blast while black keeps it black for the full time again.
  stopSequence(restoring_);
  restoring_ = startSequence(restoreMaterials());
}

Sequence building_glow::restoreMaterials() {
  co_await wait(kBlackFor);
  for (Dressed& d : dressed_)
    if (render::MeshRenderer* r = d.renderer.get()) r->materials = d.materials;
}

void building_glow::reflect() {
  Registry::get()
      .type<building_glow>("building_glow")
      .field("Blast_particles", &building_glow::Blast_particles)
      .field("blackMaterial", &building_glow::blackMaterial)
      .field("buidling_down", &building_glow::buidling_down)
      .field("count", &building_glow::count);
}

}  // namespace bolt::world
