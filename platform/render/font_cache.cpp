/*
 * Turns UTF-8 text into lines, sizes and RGBA pictures through SDL2_ttf. Measuring and rendering
 * both go through the same layout step, which cleans the bytes, splits at newlines and wraps
 * words, so both break a text at the same places. Fonts are opened on first use per pixel size and
 * weight and kept until destruction. Without a font, sizes come from an estimate and pictures stay
 * empty. Problems are noted to the log, or held back until one is set.
 */
#include "platform/render/font_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <utility>

namespace bolt::render {

namespace {

constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;  // bounds the surfaces a hostile string size could ask for

// Rounds to the whole pixel size that fonts are keyed by: 13.8 and 14.2 both give 14, and 600 is
// held at 512. The negated comparison also catches NaN, which becomes the minimum.
int pixelSize(float size) {
  if (!(size > 0)) return kMinSize;
  return std::clamp(static_cast<int>(std::lround(size)), kMinSize, kMaxSize);
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t validSequence(std::string_view s, size_t i) {
  // The caller must pass i < s.size(), as the lead byte is read before any length check.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t n = 0;
  uint32_t cp = 0;
  // The lead byte gives the length and the top bits of the code point, and each continuation byte
  // adds six more. E2 82 AC starts with 2, becomes 0x82, then 0x20AC. A stray continuation byte
  // matches no pattern and returns 0.
  if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // The shortest form is required: C1 81 would decode to 0x41, which fits in one byte, so it is
  // refused. UTF-16 surrogates and values past 0x10FFFF are refused as well.
  const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

FontCache::FontCache() {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) note(std::string("text: SDL2_ttf did not start: ") + TTF_GetError());
}

// The exchange empties the waiting list, so a later call with another log does not repeat old
// lines. Only a pointer is kept, so the log must outlive its use here.
void FontCache::setLog(Log& log) {
  log_ = &log;
  for (std::string& line : std::exchange(unsaid_, {})) log_->write(std::move(line));
}

void FontCache::note(std::string line) {
  if (log_) log_->write(std::move(line));
  else unsaid_.push_back(std::move(line));
}

// Fonts must be closed before TTF_Quit shuts the library down, and TTF_Quit is called only to
// match a TTF_Init that succeeded.
FontCache::~FontCache() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ttfReady_) TTF_Quit();
}

std::string FontCache::sanitize(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    if (utf8[i] == '\0') {  // TTF takes C strings; a NUL would cut the rest off
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    const size_t n = validSequence(utf8, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so decoding can pick up again at the next one; a cut-off E2 82
      // at the end therefore gives two marks.
      ++i;
    } else {
      out.append(utf8.substr(i, n));
      i += n;
    }
  }
  return out;
}

TTF_Font* FontCache::font(float size, bool bold) {
  if (!ttfReady_) return nullptr;
  const auto key = std::make_pair(pixelSize(size), bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(bold ? kBold : kRegular, key.first);
  if (!f && !warned_) {
    warned_ = true;
    note(std::string("text: cannot open the DejaVu font: ") + TTF_GetError() + "; text is estimated, not drawn");
  }
  // A failed open is stored as null too, so the same size and weight does not go back to the disk
  // on each call.
  fonts_[key] = f;
  return f;
}

float FontCache::lineHeight(float size, bool bold) {
  if (TTF_Font* f = font(size, bold)) return static_cast<float>(TTF_FontLineSkip(f));
  // Estimate without a font: size 14 gives 16.38, rounded to 16.
  return std::round(static_cast<float>(pixelSize(size)) * 1.17f);
}

float FontCache::width(const std::string& line, float size, bool bold) {
  if (line.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_Font* f = font(size, bold); f && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) return static_cast<float>(w);
  // No font: about half an em per code point.
  size_t points = 0;
  // Continuation bytes are not counted, so a two-byte letter is one point. Four points at size 14
  // give 30.8, rounded to 31.
  for (char c : line) points += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return std::round(static_cast<float>(points) * static_cast<float>(pixelSize(size)) * 0.55f);
}

// There is at least one line in the result: empty text gives one empty line, and "a\n" gives "a"
// and an empty line.
std::vector<std::string> FontCache::layout(std::string_view utf8, float size, float maxWidth, bool bold) {
  const std::string clean = sanitize(utf8);
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = clean.find('\n', start);
    std::string para = clean.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (maxWidth <= 0 || width(para, size, bold) <= maxWidth) {
      lines.push_back(std::move(para));
    } else {
      // Greedy word wrap; a single word wider than the box stays whole on its own line.
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t j = para.find(' ', i);
        if (j == std::string::npos) j = para.size();
        std::string word = para.substr(i, j - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        // With words 40 wide, a space of 5 and a limit of 100, two words fit at 85 and the third
        // would reach 130, so it starts a new line. The space at the break is dropped.
        if (!line.empty() && width(candidate, size, bold) > maxWidth) {
          lines.push_back(std::move(line));
          line = std::move(word);
        } else {
          line = std::move(candidate);
        }
        i = j + 1;
      }
      lines.push_back(std::move(line));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Empty text measures zero wide but one line high, because layout still returns a line.
Vec2 FontCache::measure(std::string_view utf8, float size, float maxWidth, bool bold) {
  const auto lines = layout(utf8, size, maxWidth, bold);
  float w = 0;
  for (const std::string& l : lines) w = std::max(w, width(l, size, bold));
  return {w, lineHeight(size, bold) * static_cast<float>(lines.size())};
}

TextPicture FontCache::render(std::string_view utf8, float size, float maxWidth, bool bold, LineAlign align) {
  TextPicture pic;
  TTF_Font* f = font(size, bold);
  if (!f) return pic;
  const auto lines = layout(utf8, size, maxWidth, bold);
  const int skip = TTF_FontLineSkip(f);
  std::vector<SDL_Surface*> surfaces;
  int w = 0;
  for (const std::string& l : lines) {
    // Empty lines get a null entry so that an index in surfaces stays the line number, which sets
    // the vertical position later.
    SDL_Surface* s = l.empty() ? nullptr : TTF_RenderUTF8_Blended(f, l.c_str(), SDL_Color{255, 255, 255, 255});
    surfaces.push_back(s);
    if (s) w = std::max(w, s->w);
  }
  const int h = skip * static_cast<int>(lines.size());
  if (w > 0 && h > 0) {
    pic.width = w;
    pic.height = h;
    pic.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    for (size_t li = 0; li < surfaces.size(); ++li) {
      SDL_Surface* s = surfaces[li];
      if (!s) continue;
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
      if (!rgba) continue;
      // w is the widest line, so the offset cannot be negative: a 60 pixel line centred in 100
      // starts at 20.
      const int x0 = align == LineAlign::Left ? 0 : align == LineAlign::Center ? (w - rgba->w) / 2 : w - rgba->w;
      const int y0 = skip * static_cast<int>(li);
      SDL_LockSurface(rgba);
      // The picture is line skip times line count high, so rows of a taller last surface are cut
      // off here instead of written past the buffer.
      for (int y = 0; y < rgba->h && y0 + y < h; ++y) {
        // Source rows are stepped by pitch, which may include padding, while the destination is
        // tightly packed.
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        uint8_t* dst = pic.rgba.data() + (static_cast<size_t>(y0 + y) * static_cast<size_t>(w) + static_cast<size_t>(x0)) * 4;
        std::memcpy(dst, src, static_cast<size_t>(rgba->w) * 4);
      }
      SDL_UnlockSurface(rgba);
      SDL_FreeSurface(rgba);
    }
  }
  for (SDL_Surface* s : surfaces)
    if (s) SDL_FreeSurface(s);
  return pic;
}

}  // namespace bolt::render
