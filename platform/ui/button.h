#pragma once
// Button: a pressable widget that calls operations bound in scene data.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_call.h"

namespace bolt::ui {

/// Clicked by a tap or a mouse press released over it, while `interactable` and active.
/// `onClick` runs in list order, then the code listeners. The press shows while the pointer
/// holds it (and for `pressSeconds` after a tap): with `transition` "tint" the target
/// graphic (`targetGraphic`, else the first Graphic on the object) is multiplied by
/// `pressedColor` (`disabledColor` while not interactable, `normalColor` otherwise); with
/// "scale" the button and its children shrink to `pressedScale`; "none" shows nothing.
class Button : public Widget {
 public:
  bool interactable = true;
  std::vector<UiCall> onClick;
  std::string transition = "tint";
  CompRef<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.9f;
  float pressSeconds = 0.1f;
  /// Clicks so far (not saved; tests and the driver read it).
  int clicks = 0;

  /// What a completed press does: the press animation, the bindings, the listeners. Checks
  /// nothing; the UI system and the driver check `acceptsPointer` first.
  void click();
  /// A code listener (not saved, not copied), called after the scene's bindings.
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void setInteractable(bool on) { interactable = on; }
  bool pressedNow() const;

  Vec2 visualScale() const override;
  void prepare(const WidgetPlace& place) override;
  bool handlesPointer() const override { return true; }
  bool acceptsPointer() const override { return interactable && isActiveAndEnabled(); }
  bool selectable() const override { return true; }
  void pointerDown(const PointerInfo& p) override;
  void pointerDrag(const PointerInfo& p) override;
  void pointerUp(const PointerInfo& p) override;
  void onDisable() override;

  static void reflect();

 private:
  Graphic* target() const;
  double now() const;

  std::vector<std::function<void()>> listeners_;
  int heldBy_ = -1;  // the pointer pressing it, -1 for none
  bool holdInside_ = false;
  double tapUntil_ = -1;
  CompRef<Graphic> tinted_;  // the graphic whose tint this button set last
};

}  // namespace bolt::ui
