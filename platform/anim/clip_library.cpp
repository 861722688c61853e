/*
 * Keeps one clip catalogue per engine as a service: install puts it there with its content root,
 * and of looks it up for players such as Animator.
 */
#include "platform/anim/clip_library.h"

#include "platform/core/engine.h"

namespace bolt::anim {

ClipLibrary& ClipLibrary::install(Engine& engine, std::filesystem::path contentRoot) {
  return engine.setService(std::make_shared<ClipLibrary>(std::move(contentRoot)));
}

ClipLibrary& ClipLibrary::of(Engine& engine) {
  return engine.require<ClipLibrary>("animation clip library", "anim::ClipLibrary::install(engine, contentRoot)",
                                     [] { return std::make_shared<ClipLibrary>(std::filesystem::path{}); });
}

}  // namespace bolt::anim
