#pragma once
// Canvas: a screen-space overlay whose children are laid out and drawn by the UI system.
#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace bolt::ui {

/// The root of a UI tree. Its rectangle is the whole screen, measured in canvas units: the
/// screen in pixels divided by `scaleFactor`, which fits `referenceResolution` to the screen
/// (a blend of the width and height ratios in log space, `match` 0 = width, 1 = height), so a
/// layout made for 1920 x 1080 keeps its proportions at any window size. Canvases with a
/// higher `sortingOrder` draw over lower ones (and take pointers first); equal orders keep
/// hierarchy order. A canvas under another canvas is part of that one (its own order and
/// scaling are not used).
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  Vec2 referenceResolution{1920, 1080};
  float match = 0.5f;

  /// Pixels per canvas unit on a screen of `screen` pixels.
  float scaleFactor(Vec2 screen) const;

  void onEnable() override;
  void onDisable() override;
  static void reflect();
};

}  // namespace bolt::ui
