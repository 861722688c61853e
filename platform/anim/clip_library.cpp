#include "platform/anim/clip_library.h"

#include <fmt/format.h>

#include "platform/core/engine.h"

namespace bolt::anim {

ClipLibrary& ClipLibrary::install(Engine& engine, std::filesystem::path contentRoot) {
  return engine.setService(std::make_shared<ClipLibrary>(std::move(contentRoot)));
}

ClipLibrary& ClipLibrary::of(Engine& engine) {
  return engine.require<ClipLibrary>("animation clip library", "anim::ClipLibrary::install(engine, contentRoot)",
                                     [] { return std::make_shared<ClipLibrary>(std::filesystem::path{}); });
}

Result<std::shared_ptr<const AnimClip>> ClipLibrary::get(std::string_view address) {
  auto it = cache_.find(std::string(address));
  if (it != cache_.end()) return it->second;
  Result<std::shared_ptr<const AnimClip>> entry = fail("");
  if (auto rel = animationFileFor(address); !rel) {
    entry = Error{rel.error()};
  } else if (root_.empty()) {
    entry = fail(fmt::format("{}: no content folder to find {} in", address, *rel));
  } else if (auto clip = loadAnimationFile(root_ / *rel, *rel); !clip) {
    entry = Error{clip.error()};
  } else {
    clip->address = std::string(address);
    entry = std::make_shared<const AnimClip>(std::move(*clip));
  }
  return cache_.emplace(std::string(address), std::move(entry)).first->second;
}

void ClipLibrary::add(std::string address, AnimClip clip) {
  clip.address = address;
  cache_.insert_or_assign(std::move(address), std::make_shared<const AnimClip>(std::move(clip)));
}

}  // namespace bolt::anim
