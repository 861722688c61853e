#pragma once
// GlRenderer: the OpenGL 3.3 renderer drawing into the game's window.
#include <memory>

#include "platform/render/frame_builder.h"
#include "platform/render/gl_image_passes.h"
#include "platform/render/png_file.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace bolt::render {

class GlDraw2D;
class GlScenePass;

/// Draws each frame into an off-screen target the size of the window, then copies it to the
/// window and swaps. The target keeps the last frame, so a screenshot between frames (the
/// driver's) shows exactly what the window shows. Keeps the window alive as long as it lives.
class GlRenderer : public Renderer {
 public:
  /// Builds the shaders and buffers in the window's context; fails with the GLSL log.
  static Result<std::shared_ptr<GlRenderer>> create(std::shared_ptr<Window> window);
  ~GlRenderer() override;

  Draw2D& draw2d() override;
  void draw(Engine& engine) override;
  Result<void> screenshot(const std::filesystem::path& pngFile) override;
  bool presents() const override { return true; }

  /// The last presented frame's pixels (RGBA, rows top to bottom); empty before the first frame.
  RgbaImage readPixels() const;
  Window& window() const { return *window_; }

 private:
  explicit GlRenderer(std::shared_ptr<Window> window);
  void resizeTarget(int width, int height);
  void drawCamera(Engine& engine, const Camera& camera, const SceneLighting& lighting);

  std::shared_ptr<Window> window_;
  std::unique_ptr<GlDraw2D> draw2d_;
  std::unique_ptr<GlScenePass> scene_;
  std::unique_ptr<GlImagePasses> imagePasses_;
  FrameBuilder frame_;
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool presented_ = false;
  uint64_t frames_ = 0;
};

}  // namespace bolt::render
