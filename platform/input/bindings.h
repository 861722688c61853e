#pragma once
// Bindings: which keys, mouse movements and gamepad controls make each virtual axis and button,
// kept in a settings file the player may edit.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/result.h"
#include "platform/input/key_names.h"

namespace bolt::input {

/// A named axis from -1 to 1. Keys move it towards their end at `sensitivity` units per second
/// and it falls back at `gravity`; `snap` jumps through 0 when the opposite key takes over.
/// A gamepad axis and the mouse give their value directly; the largest magnitude wins.
struct AxisBinding {
  std::string name{};
  std::vector<KeyCode> positive{};
  std::vector<KeyCode> negative{};
  float gravity = 3;
  float sensitivity = 3;
  float dead = 0.001f;
  bool snap = true;
  int gamepadAxis = -1;  ///< SDL_GameControllerAxis, -1 for none
  bool gamepadInvert = false;
  float gamepadDead = 0.19f;
  /// "x" or "y" (pointer movement in pixels per frame times `sensitivity`), "wheel", or "".
  std::string mouse{};
  /// The mouse movement counts the other way (a player's "invert vertical look").
  bool mouseInvert = false;
};

/// A named button: held while any of its keys (mouse buttons included) or gamepad buttons is.
struct ButtonBinding {
  std::string name{};
  std::vector<KeyCode> keys{};
  std::vector<int> gamepad{};  ///< SDL_GameControllerButton values
};

struct Bindings {
  std::vector<AxisBinding> axes;
  std::vector<ButtonBinding> buttons;

  /// Horizontal (a/d, arrows, left stick), Vertical (s/w, arrows, left stick), Mouse X,
  /// Mouse Y (the mouse, right stick), Mouse ScrollWheel; buttons Fire1 (left ctrl, mouse 0, pad A),
  /// Fire2, Fire3, Jump (space, pad Y), Guard (q, left shoulder), Dodge (c, right shoulder),
  /// Skill1 (1), Skill2 (2), Pause (p, start), FreePointer (left alt).
  static Bindings defaults();
  const AxisBinding* axis(std::string_view name) const;
  const ButtonBinding* button(std::string_view name) const;
  AxisBinding* axis(std::string_view name);
  ButtonBinding* button(std::string_view name);
  /// Adds the default axes and buttons this set does not name (a file written before they
  /// existed), after its own.
  void addMissingDefaults();
};

/// The settings file's text; every key name is checked, unknown members are errors.
Result<Bindings> parseBindings(std::string_view json);
std::string bindingsJson(const Bindings& b);

Result<Bindings> loadBindings(const std::filesystem::path& file);
Result<void> saveBindings(const std::filesystem::path& file, const Bindings& b);

/// $XDG_CONFIG_HOME/boltcity, else ~/.config/boltcity; empty when neither is an absolute folder.
std::filesystem::path defaultConfigDir();
inline constexpr std::string_view kBindingsFileName = "input.json";

/// The bindings in `dir`/input.json. An absent file is created with the defaults; a file that
/// cannot be read or is wrong is reported in the log and left alone, and the defaults are used.
/// Defaults the file does not name are added to what it says.
Bindings loadOrCreateBindings(const std::filesystem::path& dir, Log& log);

}  // namespace bolt::input
