#pragma once
// The catalogue of animation clips: "clip:name" -> content/animations/name.json, read once.
#include <filesystem>
#include <utility>

#include "platform/anim/anim_clip.h"
#include "platform/data/clip_cache.h"

namespace bolt {
class Engine;
}

namespace bolt::anim {

/// Clips by address, each read once from content/animations (data::ClipCache). Lifetime: an
/// engine service; main loop only.
class ClipLibrary : public data::ClipCache<AnimClip> {
 public:
  explicit ClipLibrary(std::filesystem::path contentRoot)
      : ClipCache(std::move(contentRoot), animationFileFor, loadAnimationFile) {}

  /// Installs (or replaces) the engine's animation clip catalogue.
  static ClipLibrary& install(Engine& engine, std::filesystem::path contentRoot);
  /// The engine's catalogue; a missing service is a programming error (`Engine::require`).
  static ClipLibrary& of(Engine& engine);
};

}  // namespace bolt::anim
