#pragma once
// Widget: the base of everything a canvas lays out, draws or hands pointers to.
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/render/draw2d.h"

namespace bolt::ui {

using render::Rect;

/// Where a widget is this pass: its rectangle in screen pixels and the pixels per canvas unit
/// (canvas scale times the scales of the object and its parents).
struct WidgetPlace {
  Rect rect;
  Vec2 scale{1};
};

/// A pointer as a widget sees it. Positions are screen pixels.
struct PointerInfo {
  int id = 0;
  Vec2 position{0};
  Vec2 pressPosition{0};  ///< where this pointer went down
  Vec2 delta{0};          ///< movement since the pointer's previous event
  bool inside = false;    ///< `position` is inside the widget's rectangle
  WidgetPlace place;      ///< the widget's place in the latest layout
};

/// Base of UI components. The UI system visits widgets of active objects under a canvas in
/// hierarchy order: `visualScale` and `prepare` during layout, `draw` while drawing, the
/// pointer calls while routing input (before the frame's updates). Widgets never keep the
/// Draw2D they are given beyond the call.
class Widget : public Component {
 public:
  /// Extra scale of the object while it lays out (a pressed button shrinks); 1 normally.
  virtual Vec2 visualScale() const { return Vec2(1); }
  /// Runs once per layout, before any widget of this object or its children draws.
  virtual void prepare(const WidgetPlace&) {}
  virtual void draw(render::Draw2D&, const WidgetPlace&) {}

  /// Stops pointers from reaching what lies below (a panel's image).
  virtual bool blocksPointer() const { return false; }
  /// Takes pointers (buttons, fields, on-screen controls).
  virtual bool handlesPointer() const { return false; }
  /// Takes them now: active, enabled and, for buttons, interactable. A handler that does not
  /// accept lets the pointer through to what lies below.
  virtual bool acceptsPointer() const { return isActiveAndEnabled(); }
  /// Whether pressing it makes it the selected element.
  virtual bool selectable() const { return false; }
  /// An on-screen game control (the touch kit). While one can be pressed the screen is being
  /// played, so the pad and the arrow keys steer the game rather than the UI's focus.
  virtual bool gameControl() const { return false; }
  virtual void pointerDown(const PointerInfo&) {}
  virtual void pointerDrag(const PointerInfo&) {}
  /// The pointer went up (`inside` says where) or the widget lost it (inactive, removed).
  virtual void pointerUp(const PointerInfo&) {}

  static void reflect() { Registry::get().type<Widget>("Widget"); }
};

}  // namespace bolt::ui
