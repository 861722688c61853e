#pragma once
// The catalogue shared by the sound and animation clips: "clip:name" addresses -> one file each
// under the content folder, read once.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "platform/core/result.h"

namespace bolt::data {

/// Clips of type `Clip` (which has an `address`) by address, each read once; a failed one is
/// remembered too, so a bad file is reported once rather than on every use. `fileFor` names
/// an address's file relative to the content folder (or why the address is bad); `load` reads
/// and checks one file, `rel` naming it in messages. Main loop only.
template <class Clip>
class ClipCache {
 public:
  using Entry = Result<std::shared_ptr<const Clip>>;
  using FileFor = Result<std::string> (*)(std::string_view address);
  using Load = Result<Clip> (*)(const std::filesystem::path& full, const std::string& rel);

  ClipCache(std::filesystem::path contentRoot, FileFor fileFor, Load load)
      : root_(std::move(contentRoot)), fileFor_(fileFor), load_(load) {}

  const std::filesystem::path& root() const { return root_; }

  /// The clip at `address`; the message names the file and what is wrong with it.
  Entry get(std::string_view address) {
    auto it = cache_.find(std::string(address));
    if (it != cache_.end()) return it->second;
    return cache_.emplace(std::string(address), read(address)).first->second;
  }

  /// Makes a clip known without a file (tools, tests, clips made at run time).
  void add(std::string address, Clip clip) {
    clip.address = address;
    cache_.insert_or_assign(std::move(address), std::make_shared<const Clip>(std::move(clip)));
  }

 private:
  Entry read(std::string_view address) const {
    auto rel = fileFor_(address);
    if (!rel) return Error{rel.error()};
    if (root_.empty()) return fail(fmt::format("{}: no content folder to find {} in", address, *rel));
    auto clip = load_(root_ / *rel, *rel);
    if (!clip) return Error{clip.error()};
    clip->address = std::string(address);
    return std::make_shared<const Clip>(std::move(*clip));
  }

  std::filesystem::path root_;
  FileFor fileFor_;
  Load load_;
  std::unordered_map<std::string, Entry> cache_;
};

}  // namespace bolt::data
