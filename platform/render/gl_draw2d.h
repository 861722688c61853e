#pragma once
// GlDraw2D: Draw2D on OpenGL — batched quads, text textures, image fills, clipping.
#include <epoxy/gl.h>

#include <memory>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw2d.h"
#include "platform/render/font_cache.h"
#include "platform/render/gl_program.h"

namespace bolt::render {

/// Collects a frame's 2D calls as vertices in call order and draws them in `flush`, one draw
/// per run of equal texture and clip. Text is rasterised once per (string, size, style) and
/// kept while it is drawn. Lifetime: inside the GlRenderer, with its GL context.
class GlDraw2D : public Draw2D {
 public:
  static Result<std::unique_ptr<GlDraw2D>> create();
  ~GlDraw2D() override;

  Vec2 screenSize() const override { return screen_; }
  void fillRect(Rect r, Color color) override;
  void image(Rect r, TextureHandle texture, Color tint, Rect uv = {0, 0, 1, 1}, ImageFill fill = {}) override;
  void text(Rect r, std::string_view utf8, const TextStyle& style) override;
  Vec2 measureText(std::string_view utf8, float size, float maxWidth = 0, bool bold = false) override;
  void pushClip(Rect r) override;
  void popClip() override;
  TextureHandle uploadTexture(const PictureView& picture) override;
  void releaseTexture(TextureHandle texture) override;
  void setLog(Log& log) override { fonts_.setLog(log); }

  /// Starts a frame of `screen` pixels.
  void begin(Vec2 screen, uint64_t frame);
  /// Draws everything collected into the bound framebuffer, then frees released textures and
  /// text no one drew for a while.
  void flush();
  /// A cached texture of the text (white, tint when drawing); invalid for empty text.
  TextureHandle textTexture(std::string_view utf8, float size, bool bold, float maxWidth = 0,
                            LineAlign align = LineAlign::Left);
  int drawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    float x, y, u, v;
    Color color;
    float lx, ly;
    float fill[4];
  };
  struct Run {
    GLuint texture;
    Rect clip;
    bool clipped;
    uint32_t first, count;
  };
  struct CachedText {
    TextureHandle texture;
    uint64_t lastFrame;
  };
  GlDraw2D() = default;
  void quad(Rect r, Rect uv, Color color, GLuint texture, const ImageFill& fill);

  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0;
  size_t vboCapacity_ = 0;
  Vec2 screen_{1, 1};
  uint64_t frame_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  std::vector<Rect> clips_;
  std::vector<GLuint> released_;
  std::unordered_map<std::string, CachedText> textCache_;
  FontCache fonts_;
  int drawCalls_ = 0;
};

}  // namespace bolt::render
