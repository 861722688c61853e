#pragma once
// The catalogue of sound clips: "clip:name" addresses -> content/sounds/name.json, synthesised
// on first use.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/core/result.h"
#include "platform/data/clip_cache.h"

namespace bolt::audio {

/// Where the definition of a clip address lives, relative to the content folder:
/// "clip:ui/click" -> "sounds/ui/click.json". Fails for a malformed address or one that would
/// leave the folder.
Result<std::string> soundFileFor(std::string_view address);

/// Reads, checks and synthesises one definition file; `rel` names it in messages.
Result<AudioClip> loadSoundFile(const std::filesystem::path& full, const std::string& rel);

/// Clips by address, each synthesised once from content/sounds (data::ClipCache). Main loop only.
class ClipLibrary : public data::ClipCache<AudioClip> {
 public:
  explicit ClipLibrary(std::filesystem::path contentRoot) : ClipCache(std::move(contentRoot), soundFileFor, loadSoundFile) {}
};

}  // namespace bolt::audio
