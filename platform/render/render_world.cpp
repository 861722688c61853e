/*
 * Gives access to an engine's RenderWorld service: install creates one only when the engine has
 * none, while of goes through Engine::require.
 */
#include "platform/render/render_world.h"

#include <memory>

namespace bolt::render {

RenderWorld& RenderWorld::install(Engine& engine) {
  if (RenderWorld* w = engine.service<RenderWorld>()) return *w;
  return engine.setService(std::make_shared<RenderWorld>());
}

RenderWorld& RenderWorld::of(Engine& engine) {
  return engine.require<RenderWorld>("render world", "render::install(engine, renderer)",
                                     [] { return std::make_shared<RenderWorld>(); });
}

}  // namespace bolt::render
