/*
 * Collects screen-space quads on the CPU and draws them together with OpenGL. A frame goes begin,
 * then drawing calls, then flush: each call adds six vertices and extends the current run or
 * starts a new one when texture or clip changes, and flush uploads the vertices and issues one
 * draw call per run. Text is rasterised by the FontCache into a texture cached by its content and
 * layout, then drawn as an ordinary quad. Deleting textures waits until flush has drawn.
 */
#include "platform/render/gl_draw2d.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace bolt::render {

namespace {

constexpr uint64_t kTextKeepFrames = 300;  // text not drawn for this long gives its texture back
constexpr size_t kTextCacheLimit = 4096;

// Leaves the new texture bound to the active unit.
GLuint makeTexture(int w, int h, GLenum format, const void* pixels) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are tightly packed: an RGB row 3 pixels wide has 9 bytes, and the default alignment of 4
  // would make GL step 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RGB ? GL_RGB8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  // There are no mipmaps, and the default minifying filter needs them; without this line the
  // texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

Rect intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// Needs a current GL context. The program is built first, so a shader failure returns before any
// buffer or texture exists.
Result<std::unique_ptr<GlDraw2D>> GlDraw2D::create() {
  auto program = GlProgram::build("2D", shaders::k2dVertex, shaders::k2dFragment);
  if (!program) return Error{program.error()};
  std::unique_ptr<GlDraw2D> d(new GlDraw2D());
  d->program_ = std::move(*program);
  glGenVertexArrays(1, &d->vao_);
  glGenBuffers(1, &d->vbo_);
  glBindVertexArray(d->vao_);
  // The buffer must be bound before the attribute pointers are set, since the vertex array records
  // which buffer each reads from. Later reallocation keeps the same buffer name, so this setup is
  // done once.
  glBindBuffer(GL_ARRAY_BUFFER, d->vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto attrib = [&](GLuint loc, GLint n, size_t offset) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attrib(0, 2, offsetof(Vertex, x));
  attrib(1, 2, offsetof(Vertex, u));
  attrib(2, 4, offsetof(Vertex, color));
  attrib(3, 2, offsetof(Vertex, lx));
  attrib(4, 4, offsetof(Vertex, fill));
  glBindVertexArray(0);
  // One white pixel leaves the tint unchanged, so plain rectangles go through the same program and
  // vertex layout as images.
  const uint8_t white[4] = {255, 255, 255, 255};
  d->white_ = makeTexture(1, 1, GL_RGBA, white);
  return d;
}

GlDraw2D::~GlDraw2D() {
  for (auto& [key, t] : textCache_) glDeleteTextures(1, &t.texture.id);
  if (!released_.empty()) glDeleteTextures(static_cast<GLsizei>(released_.size()), released_.data());
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// Resets the lists for a new frame, including clips left pushed in the last one. Textures waiting
// for deletion are kept for flush. The size is held to at least 1 so that uScreen is never zero.
void GlDraw2D::begin(Vec2 screen, uint64_t frame) {
  screen_ = Vec2(std::max(screen.x, 1.0f), std::max(screen.y, 1.0f));
  frame_ = frame;
  vertices_.clear();
  runs_.clear();
  clips_.clear();
  drawCalls_ = 0;
}

// Every shape ends up here. Quads with no area, no opacity or an empty clip add nothing, so they
// do not split a run either.
void GlDraw2D::quad(Rect r, Rect uv, Color color, GLuint texture, const ImageFill& fill) {
  if (r.w <= 0 || r.h <= 0 || color.w <= 0) return;
  const bool clipped = !clips_.empty();
  const Rect clip = clipped ? clips_.back() : Rect{};
  if (clipped && (clip.w <= 0 || clip.h <= 0)) return;
  // Rectangle, rectangle, image, rectangle gives three runs of 12, 6 and 6 vertices. Only
  // neighbours join, which keeps later calls on top of earlier ones.
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().clipped != clipped ||
      (clipped && !(runs_.back().clip == clip)))
    runs_.push_back({texture, clip, clipped, static_cast<uint32_t>(vertices_.size()), 0});
  const float f[4] = {static_cast<float>(fill.method), std::clamp(fill.amount, 0.0f, 1.0f),
                      static_cast<float>(fill.origin), fill.clockwise ? 1.0f : 0.0f};
  // lx and ly run 0..1 across the rectangle whatever part of the texture uv picks, and travel
  // beside the fill values as separate attributes.
  auto v = [&](float lx, float ly) {
    return Vertex{r.x + lx * r.w, r.y + ly * r.h, uv.x + lx * uv.w, uv.y + ly * uv.h, color, lx, ly, {f[0], f[1], f[2], f[3]}};
  };
  // Corners go clockwise on screen from the top left; the two triangles share the diagonal from a
  // to c.
  const Vertex a = v(0, 0), b = v(1, 0), c = v(1, 1), d = v(0, 1);
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
  runs_.back().count += 6;
}

void GlDraw2D::fillRect(Rect r, Color color) { quad(r, {0, 0, 1, 1}, color, white_, {}); }

void GlDraw2D::image(Rect r, TextureHandle texture, Color tint, Rect uv, ImageFill fill) {
  quad(r, uv, tint, texture.valid() ? texture.id : white_, fill);
}

TextureHandle GlDraw2D::textTexture(std::string_view utf8, float size, bool bold, float maxWidth, LineAlign align) {
  if (utf8.empty()) return {};
  // The text goes last, so a '|' inside it cannot be mistaken for a field separator. The colour is
  // left out because the picture is white and tinted when drawn, so one texture serves every
  // colour.
  std::string key = fmt::format("{}|{}|{}|{}|", size, bold, maxWidth, static_cast<int>(align));
  key.append(utf8);
  auto it = textCache_.find(key);
  if (it != textCache_.end()) {
    it->second.lastFrame = frame_;
    return it->second.texture;
  }
  const TextPicture pic = fonts_.render(utf8, size, maxWidth, bold, align);
  TextureHandle t;
  if (pic.width > 0 && pic.height > 0) t = {makeTexture(pic.width, pic.height, GL_RGBA, pic.rgba.data()), pic.width, pic.height};
  // An invalid handle is cached as well, so text that gave no picture is not rasterised again on
  // each call while its entry lasts.
  textCache_.emplace(std::move(key), CachedText{t, frame_});
  return t;
}

void GlDraw2D::text(Rect r, std::string_view utf8, const TextStyle& style) {
  const LineAlign align = style.align == HAlign::Left ? LineAlign::Left
                          : style.align == HAlign::Center ? LineAlign::Center
                                                          : LineAlign::Right;
  // Unwrapped text passes 0 as the width, so resizing its rectangle still finds the same cached
  // texture.
  const TextureHandle t = textTexture(utf8, style.size, style.bold, style.wrap ? r.w : 0, align);
  if (!t.valid()) return;
  const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  // The texture is only as wide as its longest line: lines are aligned inside it already, and here
  // the whole block is placed. A block 80 wide in a rectangle at x 10, width 200, starts at 70
  // when centred and 130 when right-aligned.
  float x = r.x, y = r.y;
  if (style.align == HAlign::Center) x += (r.w - w) / 2;
  else if (style.align == HAlign::Right) x += r.w - w;
  if (style.valign == VAlign::Middle) y += (r.h - h) / 2;
  else if (style.valign == VAlign::Bottom) y += r.h - h;
  // Whole pixels keep glyph edges sharp.
  quad({std::round(x), std::round(y), w, h}, {0, 0, 1, 1}, style.color, t.id, {});
}

Vec2 GlDraw2D::measureText(std::string_view utf8, float size, float maxWidth, bool bold) {
  return fonts_.measure(utf8, size, maxWidth, bold);
}

// The first clip is cut to the screen size given to begin, and later ones to the clip below them,
// so quad needs only the top of the stack.
void GlDraw2D::pushClip(Rect r) {
  const Rect screen{0, 0, screen_.x, screen_.y};
  clips_.push_back(intersect(clips_.empty() ? screen : clips_.back(), r));
}

void GlDraw2D::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

TextureHandle GlDraw2D::uploadTexture(const PictureView& picture) {
  const size_t bpp = picture.format == PixelFormat::RGBA8 ? 4 : 3;
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * bpp)
    return {};
  // The driver's limit is checked first, as glTexImage2D would fail on a larger picture and leave
  // a handle without an image.
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (picture.width > maxSize || picture.height > maxSize) return {};
  const GLuint t = makeTexture(picture.width, picture.height, bpp == 4 ? GL_RGBA : GL_RGB, picture.pixels.data());
  return {t, picture.width, picture.height};
}

// Queued runs may still use this texture, so it is only listed here and deleted in flush after the
// draws. The shared white texture is refused.
void GlDraw2D::releaseTexture(TextureHandle texture) {
  if (texture.valid() && texture.id != white_) released_.push_back(texture.id);
}

void GlDraw2D::flush() {
  if (!vertices_.empty()) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, where using source alpha as the factor would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, static_cast<GLsizei>(screen_.x), static_cast<GLsizei>(screen_.y));
    program_.use();
    glUniform2f(program_.uniform("uScreen"), screen_.x, screen_.y);
    glUniform1i(program_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > vboCapacity_) {
      // Grows to at least double, so slowly rising frames do not reallocate each time: from 1000
      // bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
      vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    for (const Run& run : runs_) {
      if (run.clipped) {
        glEnable(GL_SCISSOR_TEST);
        // GL counts scissor rows from the bottom, so y is flipped: on a 720 high screen, a clip at
        // y 100 with height 50 starts at 570.
        glScissor(static_cast<GLint>(std::floor(run.clip.x)),
                  static_cast<GLint>(std::floor(screen_.y - (run.clip.y + run.clip.h))),
                  static_cast<GLsizei>(std::ceil(run.clip.w)), static_cast<GLsizei>(std::ceil(run.clip.h)));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, run.texture);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
      ++drawCalls_;
    }
    // Scissoring also limits glClear, so leaving it on would cut whatever is cleared next.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }
  // Runs even when nothing was drawn, so releases do not pile up over empty frames.
  if (!released_.empty()) {
    glDeleteTextures(static_cast<GLsizei>(released_.size()), released_.data());
    released_.clear();
  }
  const bool full = textCache_.size() > kTextCacheLimit;
  for (auto it = textCache_.begin(); it != textCache_.end();) {
    // Text last drawn in frame 100 goes at frame 401. When the cache is over its limit at the
    // start of this sweep, everything not drawn in the current frame goes at once.
    if (it->second.lastFrame + kTextKeepFrames < frame_ || (full && it->second.lastFrame != frame_)) {
      if (it->second.texture.valid()) glDeleteTextures(1, &it->second.texture.id);
      it = textCache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace bolt::render
