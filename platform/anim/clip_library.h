#pragma once
// The catalogue of animation clips: "clip:name" -> content/animations/name.json, read once.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/anim/anim_clip.h"
#include "platform/core/result.h"

namespace bolt {
class Engine;
}

namespace bolt::anim {

/// Clips by address, each read once; a failed one is remembered too, so a bad file is
/// reported once. Lifetime: an engine service; main loop only.
class ClipLibrary {
 public:
  explicit ClipLibrary(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

  /// Installs (or replaces) the engine's animation clip catalogue.
  static ClipLibrary& install(Engine& engine, std::filesystem::path contentRoot);
  /// The engine's catalogue; a missing service is a programming error (`Engine::require`).
  static ClipLibrary& of(Engine& engine);

  Result<std::shared_ptr<const AnimClip>> get(std::string_view address);
  /// Makes a clip known without a file (tests, clips built at run time).
  void add(std::string address, AnimClip clip);

 private:
  std::filesystem::path root_;
  std::unordered_map<std::string, Result<std::shared_ptr<const AnimClip>>> cache_;
};

}  // namespace bolt::anim
