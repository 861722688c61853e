#pragma once
// The touch-input kit: on-screen joystick, buttons and camera track pad, as UI widgets that
// feed the input layer's virtual axes and buttons.
#include <string>

#include "platform/ui/widget.h"

namespace bolt::kits::touch {

/// An on-screen stick. A press anywhere on its rectangle takes it; dragging from the centre
/// sets `horizontalAxis` and `verticalAxis` (up is positive) to the offset over `range`
/// canvas units, clamped to the unit circle, and moves `handle` (the knob, by its
/// RectTransform's anchored position) with the finger. Letting go puts both back to 0.
class TouchJoystick : public ui::Widget {
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  bool useHorizontal = true;
  bool useVertical = true;
  float range = 100;
  ObjectRef handle;

  /// The stick's position now, each axis -1 .. 1.
  Vec2 value() const { return value_; }

  bool handlesPointer() const override { return true; }
  bool gameControl() const override { return true; }
  void pointerDown(const ui::PointerInfo& p) override;
  void pointerDrag(const ui::PointerInfo& p) override;
  void pointerUp(const ui::PointerInfo& p) override;
  void onDisable() override;
  static void reflect();

 private:
  void set(Vec2 v);
  int pointer_ = -1;
  Vec2 centre_{0};
  Vec2 value_{0};
};

/// An on-screen button that holds the virtual button `buttonName` ("Jump", "Fire1") while
/// pressed; a tap shorter than a frame still counts.
class TouchButton : public ui::Widget {
 public:
  std::string buttonName = "Fire1";

  bool pressed() const { return pointer_ >= 0; }
  bool handlesPointer() const override { return true; }
  bool gameControl() const override { return true; }
  void pointerDown(const ui::PointerInfo& p) override;
  void pointerUp(const ui::PointerInfo& p) override;
  void onDisable() override;
  static void reflect();

 private:
  int pointer_ = -1;
};

/// The camera track pad: dragging on it turns the view. Each frame the drag in pixels is
/// smoothed (an exponential follow with time constant `smoothing` seconds, 0 for none) and
/// written, times `sensitivity`, to `horizontalAxis` and `verticalAxis` (up is positive) —
/// by default the same axes the mouse moves, so cameras read one thing. Fingers always drag
/// it; the mouse does unless it is a locked pointer released for the UI (Input::mouseFeedsBindings).
class TouchPad : public ui::Widget {
 public:
  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  float sensitivity = 0.1f;
  float smoothing = 0.1f;

  /// The smoothed drag of the last frame in pixels.
  Vec2 smoothed() const { return smoothed_; }
  bool dragging() const { return pointer_ >= 0; }

  bool handlesPointer() const override { return true; }
  bool gameControl() const override { return true; }
  void pointerDown(const ui::PointerInfo& p) override;
  void pointerDrag(const ui::PointerInfo& p) override;
  void pointerUp(const ui::PointerInfo& p) override;
  void update() override;
  void onDisable() override;
  static void reflect();

 private:
  int pointer_ = -1;
  Vec2 pending_{0};
  Vec2 smoothed_{0};
};

void registerTouchTypes();

}  // namespace bolt::kits::touch
