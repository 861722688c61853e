#pragma once
// ButtonShortcut: a key or gamepad button that presses the Button it sits beside.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bolt::ui {

/// Presses the Button on its object when one of `keys` (key names: "escape") or `padButtons`
/// (gamepad button names: "start", "b") goes down, as a tap would, but only while a tap at the
/// button's centre would reach it: so the pause button's shortcut does nothing under the pause
/// panel, whose resume button answers the same key instead. Nothing happens while a text field is
/// being edited (the keys are the typist's then). This is how screens get their pad "start" and
/// "back" without the game knowing about pads.
class ButtonShortcut : public Component {
 public:
  std::vector<std::string> keys;
  std::vector<std::string> padButtons;
  /// A bound button (the player's bindings, which the settings panel rebinds) that presses it too.
  std::string binding;

  void update() override;

  static void reflect();

 private:
  bool pressedNow() const;
};

}  // namespace bolt::ui
