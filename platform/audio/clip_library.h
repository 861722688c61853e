#pragma once
// The catalogue of sound clips: "clip:name" addresses -> content/sounds/name.json, synthesised
// on first use.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/audio_clip.h"
#include "platform/core/result.h"

namespace bolt::audio {

/// Where the definition of a clip address lives, relative to the content folder:
/// "clip:ui/click" -> "sounds/ui/click.json". Fails for a malformed address or one that would
/// leave the folder.
Result<std::string> soundFileFor(std::string_view address);

/// Reads, checks and synthesises one definition file; `rel` names it in messages.
Result<AudioClip> loadSoundFile(const std::filesystem::path& full, const std::string& rel);

/// Clips by address, each made once; a definition that failed is remembered too, so a bad
/// file is reported once rather than on every play. Main loop only.
class ClipLibrary {
 public:
  explicit ClipLibrary(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

  const std::filesystem::path& root() const { return root_; }
  /// The clip of "clip:name"; the message names the file and what is wrong with it.
  Result<std::shared_ptr<const AudioClip>> get(std::string_view address);
  /// Makes a clip known without a file (tools, tests, clips made at run time).
  void add(std::string address, AudioClip clip);

 private:
  std::filesystem::path root_;
  std::unordered_map<std::string, Result<std::shared_ptr<const AudioClip>>> cache_;
};

}  // namespace bolt::audio
