#pragma once
// Small helpers for the scene references of the game's components: show, label, pick by index.
// A missing reference ends only the step that needed it, never the rule around it.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::ui {
class Text;
}
namespace bolt::anim {
class Animator;
}

namespace bolt {
class Engine;
}

namespace bolt::base {

/// Shows or hides the object as a whole; nothing when the reference is unset or removed.
void setShown(ObjectRef object, bool shown);
/// Sets the text of a UI Text; nothing when unset.
void setLabel(CompRef<ui::Text> label, std::string_view text);

/// Logs, on the owner's engine, that the scene gave `what` too few entries for `index`.
void logMissingEntry(const Component& owner, std::string_view what, int index, size_t given);

/// Entry `index` of a scene-supplied array, or nothing (with a log line naming `what`) when
/// the scene supplied too few.
template <class T>
std::optional<T> entry(const Component& owner, const std::vector<T>& array, int index, std::string_view what) {
  if (index >= 0 && static_cast<size_t>(index) < array.size()) return array[static_cast<size_t>(index)];
  logMissingEntry(owner, what, index, array.size());
  return std::nullopt;
}
/// The same for object arrays: a missing entry reads as a null reference.
ObjectRef element(const Component& owner, const std::vector<ObjectRef>& array, int index, std::string_view what);

/// Fills `marker` with the object tagged `tag` while it is unset or removed: markers sit on
/// models that come and go (a hero's bodies, the cars), so callers ask again every frame.
void findTaggedWhileMissing(Engine& engine, ObjectRef& marker, std::string_view tag);

/// The animator on the object or the nearest below it (models carry it on a child).
CompRef<anim::Animator> animatorOf(ObjectRef object);
/// Points the mini-map component on `miniMap` at `target`; nothing when either is missing.
void pointMiniMapAt(ObjectRef miniMap, ObjectRef target);

}  // namespace bolt::base
