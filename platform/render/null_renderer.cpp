/*
 * Runs the overlays against an in-memory recorder, cleared at the start of a pass so the calls
 * stay readable afterwards.
 */
#include "platform/render/null_renderer.h"

namespace bolt::render {

NullRenderer::NullRenderer(Vec2 screenSize) : recorder_(screenSize) {}

void NullRenderer::draw(Engine&) {
  recorder_.clear();
  stats_ = {};
  runOverlays(recorder_);
  clearLines();
}

Result<void> NullRenderer::screenshot(const std::filesystem::path&) {
  return fail("no picture: the game runs headless (without a window nothing is drawn)");
}

}  // namespace bolt::render
