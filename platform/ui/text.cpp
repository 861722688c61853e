#include "platform/ui/text.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bolt::ui {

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

void Text::draw(render::Draw2D& d, const WidgetPlace& place) {
  if (text.empty() || fontSize <= 0) return;
  d.text(place.rect, text, style(place.scale.y));
}

void Text::reflect() {
  Registry::get()
      .type<Text>("Text")
      .base<Graphic>()
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("wrap", &Text::wrap)
      .field("bold", &Text::bold);
}

}  // namespace bolt::ui
