#pragma once
// NullRenderer: the headless renderer; overlays draw into a recorder, nothing reaches a screen.
#include "platform/render/draw2d_recorder.h"
#include "platform/render/renderer.h"

namespace bolt::render {

/// Keeps headless runs identical to windowed ones: components keep their own state (particle
/// systems simulate in their update, material swaps are fields), and the overlays run every
/// draw pass against a RecordingDraw2D, whose calls tests can read until the next pass.
class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(Vec2 screenSize = {1280, 720});

  Draw2D& draw2d() override { return recorder_; }
  /// The calls of the last draw pass.
  RecordingDraw2D& recorder() { return recorder_; }

  void draw(Engine& engine) override;
  Result<void> screenshot(const std::filesystem::path& pngFile) override;
  bool presents() const override { return false; }

 private:
  RecordingDraw2D recorder_;
};

}  // namespace bolt::render
