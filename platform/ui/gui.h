#pragma once
// Gui: immediate-mode labels, boxes and textures for components' drawGui hooks.
#include <string>
#include <string_view>

#include "platform/core/registry.h"
#include "platform/render/draw2d.h"

namespace bolt {
class Engine;
class Log;
}

namespace bolt::ui {

using render::Rect;

/// How a label looks; a field type for components that draw labels ("textStyle").
/// `fontSize` is in pixels (0 means 14); `background` fills the rectangle first.
struct GuiStyle {
  int fontSize = 14;
  Color color{1, 1, 1, 1};
  std::string alignment = "top left";
  bool wrap = false;
  bool bold = false;
  Color background{0, 0, 0, 0};

  static void reflect();
};

/// A picture for immediate-mode drawing, as a field type ("maxHpBar"): scenes have no picture
/// files, so a picture is a flat colour. The default (fully transparent) is no picture at all.
struct GuiTexture {
  Color color{0, 0, 0, 0};

  bool empty() const { return color.w <= 0; }
  static void reflect();
};

/// The immediate-mode drawing service, in screen pixels with the origin at the top-left of the
/// window. Calls are valid only while the UI draws (inside a component's drawGui); at other
/// times they are logged once and ignored. Drawn after the canvases, before the toasts.
class Gui {
 public:
  bool drawing() const { return d_ != nullptr; }
  /// The screen in pixels (also outside drawing: the size of the last pass).
  Vec2 screenSize() const { return screen_; }
  float screenWidth() const { return screen_.x; }
  float screenHeight() const { return screen_.y; }

  void label(Rect r, std::string_view text, const GuiStyle& style = {});
  void box(Rect r, Color colour);
  void drawTexture(Rect r, render::TextureHandle texture, Color tint = Color(1));
  /// Draws nothing for an empty picture, as a missing texture would.
  void drawTexture(Rect r, const GuiTexture& texture);
  /// The Draw2D of the pass, for uploading textures; null outside drawing.
  render::Draw2D* draw2d() const { return d_; }

 private:
  friend class UiSystem;
  friend Gui& gui(Engine& engine);
  bool usable();

  render::Draw2D* d_ = nullptr;
  Vec2 screen_{0};
  Log* log_ = nullptr;
  bool warned_ = false;
};

/// The engine's Gui (drawGui hooks use this), installed with the UI system (`ui::install`); a
/// missing one is a programming error (`Engine::require`; the stand-in only logs).
Gui& gui(Engine& engine);

}  // namespace bolt::ui
