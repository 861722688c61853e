#pragma once
// UiSystem: lays out and draws the canvases, routes pointers and typing to widgets.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/input/input.h"
#include "platform/render/draw2d.h"
#include "platform/render/subscription.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_navigation.h"

namespace bolt::render {
class Renderer;
}

namespace bolt::ui {

class Button;
class Canvas;
class InputField;
class Widget;

/// The UI back-end, an engine service and a system. Each draw pass (the renderer's overlays,
/// headless too, where the null renderer records) lays out every active canvas, draws its
/// widgets in hierarchy order, then the immediate-mode drawGui hooks; the toasts go in an
/// overlay of their own over everything. At the start of each frame it hands the pointer
/// events the input system collected to the widgets under them: the topmost widget that
/// takes pointers wins (canvas sorting order, then hierarchy order); a disabled handler lets
/// the pointer through, a plain image stops it; then the pad and the arrow keys move the
/// navigation focus (ui_navigation.h). Install after the renderer and the input.
class UiSystem : public System {
 public:
  /// Toasts fade in and out over this long at each end, in real seconds.
  static constexpr double kToastFade = 0.2;
  /// Drawing orders of the overlays (the advert panel uses 2000, over both).
  static constexpr int kCanvasOverlay = 0;
  static constexpr int kToastOverlay = 1000;

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// Draws through `renderer`'s overlays from now on.
  void attach(render::Renderer& renderer);
  void pollInput(Engine& engine) override;

  /// Called by Canvas when it is enabled and disabled.
  void addCanvas(Canvas& c);
  void removeCanvas(Canvas& c);

  /// One laid-out object, in drawing order (the last is the topmost).
  struct Element {
    Object* object = nullptr;  ///< valid until the frame ends
    Rect rect;                 ///< screen pixels
    Vec2 scale{1};             ///< pixels per canvas unit
    int parent = -1;           ///< index of the element of the parent object
    uint32_t firstWidget = 0, widgetCount = 0;
  };
  /// Lays every canvas out for a screen of `screen` pixels (also `RectTransform::screenRect`).
  void layout(Vec2 screen);
  const std::vector<Element>& elements() const { return elements_; }
  /// Lays out, draws the canvases and runs the drawGui hooks with `d`.
  void drawCanvases(render::Draw2D& d);
  /// The toast up now, if any.
  void drawToasts(render::Draw2D& d);

  /// The widget that would take a pointer pressed at `point` (screen pixels) now; lays out
  /// first. Null when nothing takes it.
  Widget* hitTest(Vec2 point);
  /// As `hitTest`, against the last layout.
  Widget* widgetAt(Vec2 point) const;
  /// The widgets of the last layout, in drawing order (`Element::firstWidget` indexes them).
  const std::vector<Widget*>& widgets() const { return widgets_; }
  /// The driver's `click`: presses the button as a tap would. Fails (changing nothing) when it
  /// is inactive or not interactable.
  Result<void> click(Button& b);
  /// The driver's `type`: the text as if typed and the edit then ended (on-end-edit runs).
  /// Fails when the field is inactive or not interactable.
  Result<void> type(InputField& f, std::string text);

  /// One key-shortcut press per frame: true for the first shortcut that asks in frame `frame`,
  /// so a key that pauses cannot also reach the resume button the pause just revealed.
  bool claimShortcut(uint64_t frame) {
    if (shortcutFrame_ == frame) return false;
    shortcutFrame_ = frame;
    return true;
  }

  /// The element pressed last (a button or a field), or null.
  ObjectRef selected() const { return selected_; }
  void setSelected(ObjectRef o) { selected_ = o; }
  InputField* focusedField() const;
  /// Focuses a field for typing (ends the edit of the one focused before).
  void focus(InputField& f);
  /// Ends the current edit, if any: the field loses focus and runs its end-of-edit bindings.
  void endEditing();

  /// While blocked (a full-screen advert is up) pointers reach no widget, and presses held
  /// on widgets are let go.
  void setPointerBlocked(bool blocked);
  bool pointerBlocked() const { return pointerBlocked_; }

  Gui& gui() { return gui_; }
  /// Gamepad and arrow-key focus; polled after the pointers, drawn over the canvases.
  UiNavigation& navigation() { return navigation_; }
  /// The screen of the renderer (1920 x 1080 without one).
  Vec2 screenSize() const;

 private:
  struct Capture {
    ComponentHandle widget;
    Vec2 pressPosition{0}, lastPosition{0};
    Vec2 scale{1};
  };
  void visit(Object& o, const Rect& parentLocal, Vec2 s, Vec2 offset, int parent, bool canvasRoot);
  std::vector<Canvas*> orderedCanvases();
  void routePointer(const input::PointerEvent& e);
  Widget* resolve(const ComponentHandle& h) const;

  Engine& engine_;
  render::Renderer* renderer_ = nullptr;
  render::Subscription canvasOverlay_, toastOverlay_;
  std::vector<ComponentHandle> canvases_;
  std::vector<Element> elements_;
  std::vector<Widget*> widgets_;
  std::unordered_map<int, Capture> captures_;
  ObjectRef selected_;
  ComponentHandle focused_;
  uint64_t shortcutFrame_ = UINT64_MAX;
  bool pointerBlocked_ = false;
  Gui gui_;
  UiNavigation navigation_{*this};
};

/// Makes the UI system the engine's service (with its Gui service) and a system, draws
/// through the engine's renderer when there is one, and picks up canvases already enabled.
UiSystem& install(Engine& engine);

/// The engine's element pressed last (null without a UI system).
ObjectRef selectedElement(const Engine& engine);

}  // namespace bolt::ui
