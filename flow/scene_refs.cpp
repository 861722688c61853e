/*
 * Resolves scene references and skips the step at hand when one comes back null. The functions
 * keep no state, and only element() reports a problem, provided an engine is current.
 */
#include "flow/scene_refs.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/kits/minimap/minimap.h"
#include "platform/ui/text.h"

namespace bolt::flow {

void setShown(ObjectRef object, bool shown) {
  if (Object* o = object.get()) o->setActive(shown);
}

void setLabel(CompRef<ui::Text> label, std::string_view text) {
  if (ui::Text* t = label.get()) t->text = std::string(text);
}

ObjectRef element(const std::vector<ObjectRef>& array, int index, std::string_view what) {
  // With 3 entries, indices 0 to 2 are returned, even if unset; 3 or -1 is logged and gives an
  // empty reference.
  if (index >= 0 && static_cast<size_t>(index) < array.size()) return array[static_cast<size_t>(index)];
  if (Engine* e = Engine::current()) e->log().print("{} has no entry {} (the scene gives {})", what, index, array.size());
  return {};
}

// The object's own animator wins over its children's.
CompRef<anim::Animator> animatorOf(ObjectRef object) {
  Object* o = object.get();
  if (!o) return {};
  if (auto* own = o->get<anim::Animator>()) return CompRef<anim::Animator>(own);
  return CompRef<anim::Animator>(o->getInChildren<anim::Animator>(true));
}

void pointMiniMapAt(ObjectRef miniMap, ObjectRef target) {
  if (Object* o = miniMap.get())
    if (auto* map = o->get<kits::minimap::MiniMap>()) map->target = target;
}

}  // namespace bolt::flow
