#pragma once
// Text: a UI label drawn with DejaVu Sans.
#include <string>

#include "platform/ui/graphic.h"

namespace bolt::ui {

/// A string laid out to fit a box: `text` may end in an ellipsis, `style.size` may be smaller
/// than asked for.
struct FittedText {
  std::string text;
  render::TextStyle style;
};

enum class TextOverflow { Overflow, Shrink, Ellipsis };

/// Fits `text` in `box` as `overflow` says (see Text::overflow); `style.size` is the size
/// wanted. Measures with `d`, so headless runs fit exactly as a window does.
FittedText fitText(render::Draw2D& d, Rect box, std::string_view text, render::TextStyle style, TextOverflow overflow);

/// A string in its rectangle. `fontSize` is in canvas units (scaled with the canvas);
/// `alignment` is one of "top left", "top", "top right", "left", "center", "right",
/// "bottom left", "bottom", "bottom right". Labels let pointers through unless
/// `raycastTarget` is set. `overflow` says what a string too big for its rectangle does:
/// "overflow" (drawn as it is, past the edges), "shrink" (the font shrinks until it fits, to
/// half its size at most, then the rest is cut with an ellipsis) or "ellipsis" (one line, cut
/// with "…").
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  std::string alignment = "top left";
  bool wrap = true;
  bool bold = false;
  std::string overflow = "overflow";

  Text() { raycastTarget = false; }
  /// The draw style at `pixelsPerUnit`; an unknown alignment is logged once and reads top left.
  render::TextStyle style(float pixelsPerUnit) const;
  /// What is drawn in `box`: the string and style after `overflow` made it fit. An unknown
  /// overflow is logged once and draws as "overflow".
  FittedText fit(render::Draw2D& d, Rect box, float pixelsPerUnit) const;
  void draw(render::Draw2D& d, const WidgetPlace& place) override;

  static void reflect();

 private:
  mutable bool warned_ = false;
  mutable bool warnedOverflow_ = false;
};

/// Number of UTF-8 code points in `s` (stray continuation bytes count as none).
size_t codePoints(std::string_view s);
/// `s` cut after `limit` code points.
std::string firstCodePoints(std::string_view s, size_t limit);
/// Bytes of the letter (UTF-8 code point) that starts at byte `at`, never past the end of `s`:
/// what a typewriter adds at a time so that no letter is split in two.
size_t letterBytes(std::string_view s, size_t at);

/// Parses an overflow name; false for an unknown one.
bool parseOverflow(std::string_view name, TextOverflow& overflow);
/// Parses an alignment name; false for an unknown one.
bool parseAlignment(std::string_view name, render::HAlign& h, render::VAlign& v);

}  // namespace bolt::ui
