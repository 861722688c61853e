#include "platform/render/render_world.h"

#include <memory>

namespace bolt::render {

RenderWorld& RenderWorld::of(Engine& engine) {
  if (RenderWorld* w = engine.service<RenderWorld>()) return *w;
  return engine.setService(std::make_shared<RenderWorld>());
}

}  // namespace bolt::render
