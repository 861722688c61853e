/*
 * Fits UTF-8 labels into rectangles and draws them. Text::draw() goes through fit(), which turns
 * the component's named settings into a style and an overflow mode and passes them to fitText().
 * That measures with the renderer and returns the string and style to draw, so a caller of fit()
 * can learn what will appear without drawing it. The code point helpers keep cuts from splitting a
 * character.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bolt::ui {

namespace {

constexpr std::string_view kEllipsis = "\u2026";
// A label shrinks to half its size at most: smaller than that it stops reading as the same
// label, and an ellipsis says more.
constexpr float kSmallestShare = 0.5f;
// Each step halves the range between half size and full size: for a wanted size of 40 the range of
// 20 ends at 20/256, about 0.08.
constexpr int kShrinkSteps = 8;
// Measurements are in fractional pixels; a string that fits to within this still fits.
constexpr float kSlack = 0.5f;

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool fits(render::Draw2D& d, Rect box, std::string_view text, const render::TextStyle& s) {
  // A wrapped text is measured at the box width, so its height counts the extra lines; a width of
  // 0 measures it unwrapped.
  const Vec2 size = d.measureText(text, s.size, s.wrap ? box.w : 0, s.bold);
  return size.x <= box.w + kSlack && size.y <= box.h + kSlack;
}

bool fitsWidth(render::Draw2D& d, Rect box, std::string_view text, const render::TextStyle& s) {
  return d.measureText(text, s.size, 0, s.bold).x <= box.w + kSlack;
}

/// One line: the longest start of `text` that fits with an ellipsis after it.
std::string ellipsised(render::Draw2D& d, Rect box, std::string_view text, const render::TextStyle& s) {
  if (fitsWidth(d, box, text, s)) return std::string(text);
  // The whole text has just failed without an ellipsis, so `high` needs no test. Zero code points
  // is never measured either: a box too narrow for anything still gets a bare ellipsis.
  size_t low = 0, high = codePoints(text);  // `low` code points always fit, `high` never do
  while (high - low > 1) {
    const size_t mid = (low + high) / 2;
    std::string cut = firstCodePoints(text, mid);
    cut += kEllipsis;
    (fitsWidth(d, box, cut, s) ? low : high) = mid;
  }
  // Trailing spaces go, so "Play now" cut after five code points reads "Play…" and not "Play …".
  std::string cut = firstCodePoints(text, low);
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + std::string(kEllipsis);
}

}  // namespace

size_t letterBytes(std::string_view s, size_t at) {
  if (at >= s.size()) return 0;
  const auto lead = static_cast<unsigned char>(s[at]);
  // The lead byte tells the length: 0xE2 starts three bytes. A stray continuation byte counts as
  // one, so a caller stepping through the string still advances, and the min below guards a
  // sequence cut short by the end.
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, s.size() - at);
}

size_t codePoints(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += continuation(c) ? 0 : 1;
  return n;
}

std::string firstCodePoints(std::string_view s, size_t limit) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Cuts where the first code point past the limit starts, which keeps the last one whole: "aéb"
    // with limit 2 stops at byte 3, before the b. A string within the limit comes back entire.
    if (!continuation(s[i]) && n++ == limit) return std::string(s.substr(0, i));
  }
  return std::string(s);
}

// An unknown name leaves `overflow` as it was; Text::fit() relies on this for its default.
bool parseOverflow(std::string_view name, TextOverflow& overflow) {
  static constexpr std::pair<std::string_view, TextOverflow> kTable[] = {
      {"overflow", TextOverflow::Overflow}, {"shrink", TextOverflow::Shrink}, {"ellipsis", TextOverflow::Ellipsis}};
  for (const auto& [n, o] : kTable)
    if (n == name) {
      overflow = o;
      return true;
    }
  return false;
}

FittedText fitText(render::Draw2D& d, Rect box, std::string_view text, render::TextStyle style, TextOverflow overflow) {
  if (overflow == TextOverflow::Overflow || text.empty()) return {std::string(text), style};
  if (overflow == TextOverflow::Ellipsis) {
    // ellipsised() measures a single line, so the returned style must not wrap when it is drawn.
    style.wrap = false;
    return {ellipsised(d, box, text, style), style};
  }
  if (fits(d, box, text, style)) return {std::string(text), style};
  const float wanted = style.size;
  style.size = wanted * kSmallestShare;
  // When even half size is too big, the text becomes one line at that size and is cut.
  if (!fits(d, box, text, style)) {
    style.wrap = false;
    return {ellipsised(d, box, text, style), style};
  }
  float low = style.size, high = wanted;  // `low` fits, `high` does not
  for (int i = 0; i < kShrinkSteps; ++i) {
    // Bisection: for a wanted 40 the range is 20 to 40 and 30 is tried first; if that fits, 35 is
    // next.
    style.size = (low + high) * 0.5f;
    (fits(d, box, text, style) ? low : high) = style.size;
  }
  // The last size tried may be one that did not fit, so the largest one that did is taken.
  style.size = low;
  return {std::string(text), style};
}

bool parseAlignment(std::string_view name, render::HAlign& h, render::VAlign& v) {
  using H = render::HAlign;
  using V = render::VAlign;
  struct Entry {
    std::string_view name;
    H h;
    V v;
  };
  static constexpr Entry kTable[] = {
      {"top left", H::Left, V::Top},       {"top", H::Center, V::Top},       {"top right", H::Right, V::Top},
      {"left", H::Left, V::Middle},        {"center", H::Center, V::Middle}, {"right", H::Right, V::Middle},
      {"bottom left", H::Left, V::Bottom}, {"bottom", H::Center, V::Bottom}, {"bottom right", H::Right, V::Bottom},
  };
  for (const Entry& e : kTable)
    if (e.name == name) {
      h = e.h;
      v = e.v;
      return true;
    }
  return false;
}

render::TextStyle Text::style(float pixelsPerUnit) const {
  render::TextStyle s;
  s.size = static_cast<float>(fontSize) * pixelsPerUnit;
  s.color = drawColor();
  s.wrap = wrap;
  s.bold = bold;
  // The name is parsed on every call, while `warned_` limits the log to one line per component. It
  // is mutable because this method is const.
  if (!parseAlignment(alignment, s.align, s.valign)) {
    s.align = render::HAlign::Left;
    s.valign = render::VAlign::Top;
    if (!warned_) {
      warned_ = true;
      engine().log().print("ui: {}: unknown text alignment '{}'", object().path(), alignment);
    }
  }
  return s;
}

FittedText Text::fit(render::Draw2D& d, Rect box, float pixelsPerUnit) const {
  TextOverflow how = TextOverflow::Overflow;
  if (!parseOverflow(overflow, how) && !warnedOverflow_) {
    warnedOverflow_ = true;
    engine().log().print("ui: {}: unknown text overflow '{}'", object().path(), overflow);
  }
  return fitText(d, box, text, style(pixelsPerUnit), how);
}

void Text::draw(render::Draw2D& d, const WidgetPlace& place) {
  // A font size of zero or less draws nothing and skips measuring.
  if (text.empty() || fontSize <= 0) return;
  const FittedText shown = fit(d, place.rect, place.scale.y);
  d.text(place.rect, shown.text, shown.style);
}

void Text::reflect() {
  Registry::get()
      .type<Text>("Text")
      .base<Graphic>()
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("bold", &Text::bold)
      .field("overflow", &Text::overflow);
}

}  // namespace bolt::ui
