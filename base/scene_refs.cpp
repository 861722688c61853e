/*
 * Resolves each reference at the moment of use and skips the step when its object or component is
 * gone; only an array index out of range is logged.
 */
#include "base/scene_refs.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/ui/text.h"

namespace bolt::base {

void setShown(ObjectRef object, bool shown) {
  if (Object* o = object.get()) o->setActive(shown);
}

void findTaggedWhileMissing(Engine& engine, ObjectRef& marker, std::string_view tag) {
  // A marker that still resolves ends the call here, so asking every frame costs no tag search.
  if (marker.get()) return;
  Object* found = engine.findWithTag(tag);
  // With no match the marker becomes null, and the next call searches again.
  marker = found ? found->ref() : ObjectRef{};
}

void setLabel(CompRef<ui::Text> label, std::string_view text) {
  if (ui::Text* t = label.get()) t->text = std::string(text);
}

void logMissingEntry(const Component& owner, std::string_view what, int index, size_t given) {
  owner.engine().log().print("{} has no entry {} (the scene gives {})", what, index, given);
}

// A negative index and one equal to the array's size both give null, after entry has logged them.
ObjectRef element(const Component& owner, const std::vector<ObjectRef>& array, int index, std::string_view what) {
  return entry(owner, array, index, what).value_or(ObjectRef{});
}

CompRef<anim::Animator> animatorOf(ObjectRef object) {
  Object* o = object.get();
  if (!o) return {};
  // An animator on the object itself wins over those on its children.
  if (auto* own = o->get<anim::Animator>()) return CompRef<anim::Animator>(own);
  return CompRef<anim::Animator>(o->getInChildren<anim::Animator>(true));
}

void pointMiniMapAt(ObjectRef miniMap, ObjectRef target) {
  if (Object* o = miniMap.get())
    if (auto* map = o->get<kits::minimap::MiniMap>()) map->target = target;
}

}  // namespace bolt::base
