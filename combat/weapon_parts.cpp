/*
 * Spawns effect copies and ties them to whoever fired them. spawnAtMarker builds on the other
 * steps: it places the copy, arms its hit volumes, then schedules its removal. The helpers taking
 * refs do nothing, or return null, when the object is gone.
 */
#include "combat/weapon_parts.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/ui/button.h"

namespace bolt::combat {

void armVolumesOf(Object& o, Object* shooter) {
  for (const auto& c : o.components())
    if (c->type().isA(Registry::get().of<kits::combat::HitVolume>()))
      static_cast<kits::combat::HitVolume&>(*c).armFrom(shooter);
  for (Object* child : o.children()) armVolumesOf(*child, shooter);
}

Object* placeCopy(Engine& engine, const TemplateRef& effect, Vec3 position, Quat rotation) {
  if (effect.empty()) return nullptr;
  return data::spawn(engine, effect, position, rotation);
}

Object* spawnAtMarker(Engine& engine, const TemplateRef& effect, ObjectRef marker, Object* shooter, float seconds) {
  Object* at = marker.get();
  if (!at) return nullptr;
  Object* copy = placeCopy(engine, effect, at->position(), Quat(1, 0, 0, 0));
  if (!copy) return nullptr;
  // Without a shooter the copy's volumes are left as the template has them.
  if (shooter) armVolumesOf(*copy, shooter);
  engine.destroyAfter(copy, seconds);
  return copy;
}

Object* heroOfModel(ObjectRef model) {
  for (Object* o = model.get(); o; o = o->parent())
    if (o->tag() == "Player") return o;
  // With no "Player" above it, the model stands for itself; an empty ref gives null.
  return model.get();
}

void setInteractable(ObjectRef button, bool on) {
  if (Object* o = button.get())
    if (auto* b = o->get<ui::Button>()) b->setInteractable(on);
}

void playState(CompRef<anim::Animator> animator, std::string_view state) {
  if (auto* a = animator.get()) a->Play(state);
}

}  // namespace bolt::combat
