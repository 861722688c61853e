#pragma once
// RectTransform: where a UI object's rectangle sits inside its parent's.
#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "platform/render/draw2d.h"

namespace bolt::ui {

using render::Rect;

/// The layout values of one rectangle, in canvas units with y growing down: anchors are
/// fractions of the parent's rectangle ((0, 0) its top-left corner, (1, 1) its bottom-right),
/// `sizeDelta` is what the rectangle adds to the distance between its anchors (its size when
/// both anchors are one point), `pivot` is the fraction of the rectangle that sits at the
/// anchor point plus `anchoredPosition`.
struct RectLayout {
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100};
};

/// The rectangle of `l` inside `parent` (same units as the parent).
Rect layoutRect(const Rect& parent, const RectLayout& l);
/// The point of `r` at fraction `f` ((0, 0) top-left).
inline Vec2 pointIn(const Rect& r, Vec2 f) { return {r.x + r.w * f.x, r.y + r.h * f.y}; }

/// The UI layout of an object under a canvas. It stands beside the object's transform rather
/// than replacing it: the rectangle comes from these fields alone, the transform's position
/// and rotation are not used by the UI, and the transform's scale (x, y) scales the rectangle
/// and everything under it about the pivot, so scale tweens and press animations work on UI
/// objects as on any other. An object under a canvas without a RectTransform fills its parent.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0};
  Vec2 sizeDelta{100};

  RectLayout layout() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
  /// Fills the parent: anchors at its corners, no size of its own.
  void stretch();
  /// The rectangle of the latest layout in screen pixels; empty when it was not laid out
  /// (inactive, or not under an active canvas).
  Rect screenRect() const { return screenRect_; }

  static void reflect();

 private:
  friend class UiSystem;
  Rect screenRect_;
};

}  // namespace bolt::ui
