#pragma once
// Draw2D: the screen-space drawing interface the UI, toasts and immediate-mode labels use.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/types.h"

namespace bolt {
class Log;
}

namespace bolt::render {

/// A rectangle in screen pixels; the origin is the top-left corner of the window, y grows down.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  bool operator==(const Rect&) const = default;
};

/// A texture uploaded through Draw2D. Zero id is none; the size is in pixels.
struct TextureHandle {
  uint32_t id = 0;
  int width = 0;
  int height = 0;
  bool valid() const { return id != 0; }
  bool operator==(const TextureHandle&) const = default;
};

enum class PixelFormat { RGBA8, RGB8 };

/// CPU pixels to upload: rows top to bottom, tightly packed (width * bytes per pixel).
struct PictureView {
  std::span<const uint8_t> pixels;
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::RGBA8;
};

/// How much of an image shows. Horizontal and vertical fills cut the rectangle from the
/// origin side; radial fill sweeps a circle around the centre starting at the origin edge.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
/// Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
/// 1 right, 2 top, 3 left.
struct ImageFill {
  FillMethod method = FillMethod::None;
  float amount = 1.0f;  ///< 0 .. 1
  int origin = 0;
  bool clockwise = true;
  bool operator==(const ImageFill&) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// How `text` lays out a string inside its rectangle. Lines break at '\n' and, with `wrap`,
/// between words that would cross the right edge.
struct TextStyle {
  float size = 14;  ///< font size in pixels
  Color color{1, 1, 1, 1};
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wrap = false;
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

/// Screen-space drawing, in call order (later calls draw over earlier ones). Drawing calls are
/// valid only inside a renderer overlay (see Renderer::addOverlay); textures and measurement
/// at any time on the main thread. The font is DejaVu Sans (bold: DejaVu Sans Bold).
class Draw2D {
 public:
  virtual ~Draw2D() = default;

  /// The drawing area in pixels: the window's drawable (on X11 the same units as SDL's mouse
  /// coordinates), a fixed size headless.
  virtual Vec2 screenSize() const = 0;

  virtual void fillRect(Rect r, Color color) = 0;
  /// Draws `uv` (0..1, origin top-left of the picture) of the texture stretched over `r`,
  /// multiplied by `tint`; an invalid texture draws a plain tinted rectangle.
  virtual void image(Rect r, TextureHandle texture, Color tint, Rect uv = {0, 0, 1, 1}, ImageFill fill = {}) = 0;
  /// UTF-8 text; invalid byte sequences draw as replacement marks, never fail.
  virtual void text(Rect r, std::string_view utf8, const TextStyle& style) = 0;
  /// Width and height of the laid-out text in pixels (`maxWidth` > 0 wraps like TextStyle::wrap).
  virtual Vec2 measureText(std::string_view utf8, float size, float maxWidth = 0, bool bold = false) = 0;
  /// Drawing outside the intersection of the pushed rectangles is cut off until popClip.
  virtual void pushClip(Rect r) = 0;
  virtual void popClip() = 0;

  /// Uploads a picture; an empty or malformed picture gives an invalid handle.
  virtual TextureHandle uploadTexture(const PictureView& picture) = 0;
  /// Frees the texture after the frame that may still draw it; invalid handles are ignored.
  virtual void releaseTexture(TextureHandle texture) = 0;

  /// Where text problems (a missing font) are logged; `render::install` gives the engine's.
  virtual void setLog(Log& log) = 0;
};

}  // namespace bolt::render
