#pragma once
// Graphic: a widget that draws in a colour, tinted by the button that targets it.
#include "platform/ui/widget.h"

namespace bolt::ui {

/// Shared by Text and Image: the colour they draw in and whether they stop pointers.
/// `tint` is not saved: a Button multiplies it in to show its state.
class Graphic : public Widget {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  Color drawColor() const { return color * tint_; }
  void setTint(Color c) { tint_ = c; }
  Color tint() const { return tint_; }
  bool blocksPointer() const override { return raycastTarget && isActiveAndEnabled(); }

  static void reflect();

 private:
  Color tint_{1, 1, 1, 1};
};

}  // namespace bolt::ui
