#pragma once
// RecordingDraw2D: a Draw2D that keeps the calls instead of drawing them (headless and tests).
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw2d.h"

namespace bolt::render {

class FontCache;

/// One recorded call. `clip` is the clip rectangle in force (the whole screen when none).
struct DrawCommand {
  enum class Kind { Rect, Image, Text };
  Kind kind = Kind::Rect;
  Rect rect;
  Color color{1};  ///< fill colour, image tint or text colour
  TextureHandle texture;
  Rect uv{0, 0, 1, 1};
  ImageFill fill;
  std::string text;
  TextStyle style;
  Rect clip;
};

/// Records drawing calls; measures text with the real font (SDL2_ttf needs no display) so
/// layouts match the window, and hands out texture ids without keeping pixels.
class RecordingDraw2D : public Draw2D {
 public:
  explicit RecordingDraw2D(Vec2 screenSize = {1280, 720});
  ~RecordingDraw2D() override;

  Vec2 screenSize() const override { return screen_; }
  void setScreenSize(Vec2 s) { screen_ = s; }

  void fillRect(Rect r, Color color) override;
  void image(Rect r, TextureHandle texture, Color tint, Rect uv = {0, 0, 1, 1}, ImageFill fill = {}) override;
  void text(Rect r, std::string_view utf8, const TextStyle& style) override;
  Vec2 measureText(std::string_view utf8, float size, float maxWidth = 0, bool bold = false) override;
  void pushClip(Rect r) override;
  void popClip() override;
  TextureHandle uploadTexture(const PictureView& picture) override;
  void releaseTexture(TextureHandle texture) override;
  void setLog(Log& log) override;

  const std::vector<DrawCommand>& commands() const { return commands_; }
  /// Forgets the recorded calls (the null renderer does this at the start of each draw pass).
  void clear();
  /// Textures uploaded and not released.
  size_t liveTextures() const { return live_.size(); }

 private:
  Rect currentClip() const;

  Vec2 screen_;
  std::vector<DrawCommand> commands_;
  std::vector<Rect> clips_;
  std::vector<uint32_t> live_;
  uint32_t nextTexture_ = 1;
  std::unique_ptr<FontCache> fonts_;
};

}  // namespace bolt::render
