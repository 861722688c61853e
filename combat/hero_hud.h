#pragma once
// What the hero's body switchers share: the heads-up health bar and the twin shots.
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::ui {
class Image;
}
namespace bolt::audio {
class AudioSource;
}

namespace bolt::combat {

/// Fills `bar` with the health of the object tagged "Player" divided by `fullAt`. While no
/// such object exists the bar keeps its last fill.
void showHeroHealth(Engine& engine, CompRef<ui::Image> bar, float fullAt);

/// Seconds a shot effect stays before it is removed.
inline constexpr float kShotLifetime = 3.0f;

/// Copies `shot` at both markers with no rotation, plays `sound` once per copy, and removes
/// the copies after kShotLifetime. Nothing when a marker is missing (not found yet).
void fireTwinShot(Engine& engine, const TemplateRef& shot, ObjectRef first, ObjectRef second,
                  CompRef<audio::AudioSource> sound);

}  // namespace bolt::combat
