/*
 * Computes the canvas scale and keeps the canvas listed with the UI system while it is enabled.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace bolt::ui {

float Canvas::scaleFactor(Vec2 screen) const {
  // A size of zero or less would break the division or the logarithm, so the scale falls back to
  // 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float m = std::clamp(match, 0.0f, 1.0f);
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  // A 3840 x 1080 screen against 1920 x 1080 gives w = 1 and h = 0; match 0.5 yields 2^0.5, about
  // 1.41.
  return std::exp2(w + (h - w) * m);
}

void Canvas::onEnable() {
  if (auto* ui = engine().service<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
  if (auto* ui = engine().service<UiSystem>()) ui->removeCanvas(*this);
}

void Canvas::reflect() {
  Registry::get()
      .type<Canvas>("Canvas")
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("match", &Canvas::match);
}

}  // namespace bolt::ui
