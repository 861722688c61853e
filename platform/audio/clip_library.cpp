/*
 * Turns a clip address into a path under sounds/, and a definition file into samples. ClipLibrary
 * hands both functions to its cache. Loading runs read, parse, check and synthesise in turn, and
 * the first failure is returned as the error.
 */
#include "platform/audio/clip_library.h"

#include <fmt/format.h>

#include "platform/audio/sound_def.h"
#include "platform/audio/synth.h"
#include "platform/data/scene_builder.h"

namespace bolt::audio {

Result<std::string> soundFileFor(std::string_view address) {
  constexpr std::string_view kPrefix = "clip:";
  if (!address.starts_with(kPrefix) || address.size() == kPrefix.size())
    return fail(fmt::format("\"{}\" is not a clip address (\"clip:name\")", address));
  const std::string_view name = address.substr(kPrefix.size());
  // Normalising resolves dots before the prefix test: "../x" becomes "x.json" and is refused,
  // while "a/../b" becomes "sounds/b.json" and passes. The 12 characters are "sounds/" plus
  // ".json", so "./", which leaves no name, is refused too.
  const std::filesystem::path rel = std::filesystem::path("sounds/" + std::string(name) + ".json").lexically_normal();
  const std::string text = rel.generic_string();
  if (name.front() == '/' || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos ||
      !text.starts_with("sounds/") || text.size() <= 12)
    return fail(fmt::format("\"{}\" names a file outside sounds/", address));
  return text;
}

Result<AudioClip> loadSoundFile(const std::filesystem::path& full, const std::string& rel) {
  auto text = data::readTextFile(full, rel);
  if (!text) return Error{text.error()};
  auto json = data::parseJsonText(rel, *text);
  if (!json) return Error{json.error()};
  auto def = parseSoundDef(*json, rel);
  if (!def) return Error{def.error()};
  return AudioClip{.address = {}, .samples = synthesise(*def)};
}

}  // namespace bolt::audio
