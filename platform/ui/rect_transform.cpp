/*
 * Turns anchors, pivot and offsets into a rectangle inside the parent's, and registers those
 * fields by name.
 */
#include "platform/ui/rect_transform.h"

namespace bolt::ui {

// In an 800x600 parent at the origin, the default layout has both anchors and the pivot at (400,
// 300), giving a 100x100 rectangle from (350, 250).
Rect layoutRect(const Rect& parent, const RectLayout& l) {
  const Vec2 lo = pointIn(parent, l.anchorMin);
  const Vec2 hi = pointIn(parent, l.anchorMax);
  const Vec2 size = (hi - lo) + l.sizeDelta;
  const Vec2 pivotAt = lo + (hi - lo) * l.pivot + l.anchoredPosition;
  const Vec2 topLeft = pivotAt - size * l.pivot;
  return {topLeft.x, topLeft.y, size.x, size.y};
}

void RectTransform::stretch() {
  anchorMin = Vec2(0);
  anchorMax = Vec2(1);
  sizeDelta = Vec2(0);
  anchoredPosition = Vec2(0);
}

void RectTransform::reflect() {
  Registry::get()
      .type<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .op("Stretch", &RectTransform::stretch);
}

}  // namespace bolt::ui
