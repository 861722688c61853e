#pragma once
// Small helpers for the scene references of the level components: show, label, pick by index.
// A missing reference ends only the step that needed it, never the rule around it.
#include <string_view>
#include <vector>

#include "platform/core/ref.h"

namespace bolt::ui {
class Text;
}
namespace bolt::anim {
class Animator;
}

namespace bolt::flow {

/// Shows or hides the object as a whole; nothing when the reference is unset or removed.
void setShown(ObjectRef object, bool shown);
/// Sets the text of a UI Text; nothing when unset.
void setLabel(CompRef<ui::Text> label, std::string_view text);
/// Element `index` of a scene-supplied array, or null (with a log line naming `what`) when the
/// scene supplied too few.
ObjectRef element(const std::vector<ObjectRef>& array, int index, std::string_view what);
/// The animator on the object or the nearest below it (models carry it on a child).
CompRef<anim::Animator> animatorOf(ObjectRef object);
/// Points the mini-map component on `miniMap` at `target`; nothing when either is missing.
void pointMiniMapAt(ObjectRef miniMap, ObjectRef target);

}  // namespace bolt::flow
