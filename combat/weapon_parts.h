#pragma once
// Small steps shared by the hero's ranged moves and the projectiles they fire.
#include <string_view>

#include "platform/core/asset_ref.h"
#include "platform/core/ref.h"
#include "platform/core/types.h"

namespace bolt {
class Engine;
class Object;
}  // namespace bolt
namespace bolt::anim {
class Animator;
}

namespace bolt::combat {

/// A copy of `effect` at `marker`'s position with no rotation, its hit volumes armed by
/// `shooter` and removed after `seconds`; null when the marker is not found yet or the
/// template cannot load (the move runs on without it).
Object* spawnAtMarker(Engine& engine, const TemplateRef& effect, ObjectRef marker, Object* shooter, float seconds);
/// A copy of `effect` at the pose, unarmed and kept; null when the template is unset.
Object* placeCopy(Engine& engine, const TemplateRef& effect, Vec3 position, Quat rotation);
/// Every hit volume on `o` and below it hits for `shooter`.
void armVolumesOf(Object& o, Object* shooter);
/// The fighting character a model belongs to: the nearest object tagged "Player" at or above it.
Object* heroOfModel(ObjectRef model);
void setInteractable(ObjectRef button, bool on);
void playState(CompRef<anim::Animator> animator, std::string_view state);

}  // namespace bolt::combat
