#pragma once
// UiNavigation: moves a focus between the UI's buttons with a gamepad or the arrow keys.
#include <vector>

#include "platform/render/draw2d.h"

namespace bolt::input {
class Input;
}

namespace bolt::ui {

class UiSystem;
class Widget;

enum class NavDirection { None, Up, Down, Left, Right };

/// Part of the UI system; needs nothing from a screen. The focus is the UI's selected element.
/// Candidates are the active, interactable buttons and input fields that a press at the centre
/// of their rectangle would reach, so a dialog's backdrop hides what lies under it. A
/// direction (d-pad, left stick past `kStickDeadZone`, arrow keys; held, it repeats after
/// `kRepeatDelay` every `kRepeatInterval`, in real time) moves the focus to the nearest
/// candidate on that side, distance along the direction plus `kOffAxisWeight` times the offset
/// across it; pad "a", Return and keypad enter press the focus as a tap would. The first such
/// input only wakes navigation and shows the focus frame; any pointer event hides it again.
/// A focus that can no longer be pressed gives way, at the next input, to the candidate
/// nearest to where it was (the first in reading order when nothing was focused). While an
/// on-screen game control can be pressed (the touch kit: the screen is being played) the pad
/// and the keys belong to the game and navigation stays asleep.
class UiNavigation {
 public:
  static constexpr float kStickDeadZone = 0.5f;
  static constexpr double kRepeatDelay = 0.4;
  static constexpr double kRepeatInterval = 0.12;
  static constexpr float kOffAxisWeight = 2;
  /// The focus frame: this many pixels wide, this far outside the button.
  static constexpr float kFrameWidth = 4, kFrameGap = 3;

  explicit UiNavigation(UiSystem& ui) : ui_(ui) {}

  /// This frame's pad and key state; `now` is real time in seconds.
  void poll(const input::Input& in, double now);
  /// The focus frame, when navigation is awake and the focus can be pressed (after a layout).
  void draw(render::Draw2D& d);

  /// Awake: the last input was a direction or a press, not a pointer.
  bool active() const { return active_; }
  /// What one direction input does (waking navigation first, if asleep).
  void move(NavDirection direction);
  /// What one press of "a" does.
  void accept();

  /// A widget navigation can focus now and its rectangle in pixels.
  struct Target {
    Widget* widget = nullptr;
    render::Rect rect;
  };
  /// Lays out, then the candidates in reading order (top to bottom, then left to right).
  /// `played` (optional) is set when an on-screen game control can be pressed.
  std::vector<Target> targets(bool* played = nullptr);

 private:
  enum class Action { Move, Accept };
  void act(Action action, NavDirection direction);
  void focus(const Target& t);
  void focusReplacement(const std::vector<Target>& ts);

  UiSystem& ui_;
  bool active_ = false;
  NavDirection held_ = NavDirection::None;
  double nextRepeat_ = 0;
};

}  // namespace bolt::ui
