#pragma once
// Text: a UI label drawn with DejaVu Sans.
#include <string>

#include "platform/ui/graphic.h"

namespace bolt::ui {

/// A string in its rectangle. `fontSize` is in canvas units (scaled with the canvas);
/// `alignment` is one of "top left", "top", "top right", "left", "center", "right",
/// "bottom left", "bottom", "bottom right". Labels let pointers through unless
/// `raycastTarget` is set.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  std::string alignment = "top left";
  bool wrap = true;
  bool bold = false;

  Text() { raycastTarget = false; }
  /// The draw style at `pixelsPerUnit`; an unknown alignment is logged once and reads top left.
  render::TextStyle style(float pixelsPerUnit) const;
  void draw(render::Draw2D& d, const WidgetPlace& place) override;

  static void reflect();

 private:
  mutable bool warned_ = false;
};

/// Parses an alignment name; false for an unknown one.
bool parseAlignment(std::string_view name, render::HAlign& h, render::VAlign& v);

}  // namespace bolt::ui
