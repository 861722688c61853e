/*
 * Passes immediate-mode calls on to the Draw2D of the current pass. Each drawing call first asks
 * usable, which refuses while d_ is null, so components needn't check for themselves. Labels
 * translate their GuiStyle into a render style on the way.
 */
#include "platform/ui/gui.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace bolt::ui {

void GuiStyle::reflect() {
  Registry::get()
      .record<GuiStyle>("GuiStyle")
      .field("fontSize", &GuiStyle::fontSize)
      .field("color", &GuiStyle::color)
      .field("alignment", &GuiStyle::alignment)
      .field("wrap", &GuiStyle::wrap)
      .field("bold", &GuiStyle::bold)
      .field("background", &GuiStyle::background);
}

void GuiTexture::reflect() { Registry::get().record<GuiTexture>("GuiTexture").field("color", &GuiTexture::color); }

bool Gui::usable() {
  if (d_) return true;
  if (!warned_ && log_) log_->write("ui: immediate-mode drawing outside drawGui is ignored");
  // Set once and not cleared here, so repeated misuse doesn't flood the log.
  warned_ = true;
  return false;
}

void Gui::label(Rect r, std::string_view text, const GuiStyle& style) {
  if (!usable()) return;
  if (style.background.w > 0) d_->fillRect(r, style.background);
  render::TextStyle s;
  s.size = static_cast<float>(style.fontSize > 0 ? style.fontSize : 14);
  s.color = style.color;
  s.wrap = style.wrap;
  s.bold = style.bold;
  // Text that can't be parsed as an alignment gives top left; both values are set, whatever the
  // parse left in them.
  if (!parseAlignment(style.alignment, s.align, s.valign)) {
    s.align = render::HAlign::Left;
    s.valign = render::VAlign::Top;
  }
  if (!text.empty()) d_->text(r, text, s);
}

void Gui::box(Rect r, Color colour) {
  if (usable()) d_->fillRect(r, colour);
}

void Gui::drawTexture(Rect r, render::TextureHandle texture, Color tint) {
  if (usable()) d_->image(r, texture, tint);
}

void Gui::drawTexture(Rect r, const GuiTexture& texture) {
  if (usable() && !texture.empty()) d_->fillRect(r, texture.color);
}

// The Gui made by this fallback gets a log but no Draw2D, so drawing on it ends in usable's
// message.
Gui& gui(Engine& engine) {
  return engine.require<Gui>("immediate-mode drawing (Gui)", "ui::install(engine)", [&] {
    auto g = std::make_shared<Gui>();
    g->log_ = &engine.log();
    return g;
  });
}

}  // namespace bolt::ui
