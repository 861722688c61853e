/*
 * Keeps each rectangle, image and text call as a DrawCommand instead of drawing it, stamped with
 * the clip in force at that moment, so the calls can be read back in order. Clips live on a stack
 * whose top is already the intersection of everything pushed below it. Text measurement goes to a
 * FontCache, while an uploaded texture is only a number in a list of live ids.
 */
#include "platform/render/draw2d_recorder.h"

#include <algorithm>

#include "platform/render/font_cache.h"

namespace bolt::render {

RecordingDraw2D::RecordingDraw2D(Vec2 screenSize) : screen_(screenSize), fonts_(std::make_unique<FontCache>()) {}

void RecordingDraw2D::setLog(Log& log) { fonts_->setLog(log); }

// Defined here because unique_ptr needs the complete FontCache type to delete it, and the header
// only declares that class.
RecordingDraw2D::~RecordingDraw2D() = default;

Rect RecordingDraw2D::currentClip() const { return clips_.empty() ? Rect{0, 0, screen_.x, screen_.y} : clips_.back(); }

void RecordingDraw2D::fillRect(Rect r, Color color) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Rect;
  c.rect = r;
  c.color = color;
  c.clip = currentClip();
  commands_.push_back(std::move(c));
}

void RecordingDraw2D::image(Rect r, TextureHandle texture, Color tint, Rect uv, ImageFill fill) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Image;
  c.rect = r;
  c.color = tint;
  c.texture = texture;
  c.uv = uv;
  c.fill = fill;
  c.clip = currentClip();
  commands_.push_back(std::move(c));
}

void RecordingDraw2D::text(Rect r, std::string_view utf8, const TextStyle& style) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.rect = r;
  c.color = style.color;
  c.text = FontCache::sanitize(utf8);
  c.style = style;
  c.clip = currentClip();
  commands_.push_back(std::move(c));
}

Vec2 RecordingDraw2D::measureText(std::string_view utf8, float size, float maxWidth, bool bold) {
  return fonts_->measure(utf8, size, maxWidth, bold);
}

// Stores the running intersection: x 0..100 met with 50..200 gives x 50 and width 50. Rectangles
// that do not meet give a zero size, never a negative one.
void RecordingDraw2D::pushClip(Rect r) {
  const Rect c = currentClip();
  const float x0 = std::max(c.x, r.x), y0 = std::max(c.y, r.y);
  const float x1 = std::min(c.x + c.w, r.x + r.w), y1 = std::min(c.y + c.h, r.y + r.h);
  clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

void RecordingDraw2D::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

TextureHandle RecordingDraw2D::uploadTexture(const PictureView& picture) {
  const size_t bpp = picture.format == PixelFormat::RGBA8 ? 4 : 3;
  // A 2x2 RGB8 picture needs 12 bytes; a longer span passes, a shorter one gives the invalid
  // handle and uses up no id.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * bpp)
    return {};
  const uint32_t id = nextTexture_++;
  live_.push_back(id);
  return {id, picture.width, picture.height};
}

void RecordingDraw2D::releaseTexture(TextureHandle texture) { std::erase(live_, texture.id); }

// Live textures and the id counter are kept, so handles from earlier passes still count and no id
// is handed out again.
void RecordingDraw2D::clear() {
  commands_.clear();
  clips_.clear();
}

}  // namespace bolt::render
