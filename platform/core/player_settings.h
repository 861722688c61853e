#pragma once
// The player's settings beside the key bindings: volumes, fullscreen and the window size, kept in
// a settings file the player may edit.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/result.h"

namespace bolt {

/// What the settings panel changes besides the bindings. Defaults are a first start's.
struct PlayerSettings {
  float musicVolume = 1;    ///< 0 to 1
  float effectsVolume = 1;  ///< 0 to 1
  bool fullscreen = false;  ///< desktop-sized borderless fullscreen
  /// The window's size when not fullscreen; 0 x 0 is the desktop's size.
  int windowWidth = 1280;
  int windowHeight = 720;

  bool desktopSized() const { return windowWidth == 0 && windowHeight == 0; }
  bool operator==(const PlayerSettings&) const = default;
};

/// Window sides the settings file accepts, in pixels (a 0 x 0 size is the desktop's).
inline constexpr int kMinWindowSide = 320;
inline constexpr int kMaxWindowSide = 16384;

/// Reads the settings file's text. It never fails: a malformed file gives the defaults, and
/// each unknown member or value of the wrong kind or out of range keeps its default; every
/// such problem is one log line naming `where` and the JSON pointer.
PlayerSettings parsePlayerSettings(std::string_view json, Log& log, std::string_view where = "settings.json");
std::string playerSettingsJson(const PlayerSettings& s);

inline constexpr std::string_view kSettingsFileName = "settings.json";

/// `dir`/settings.json, read as `parsePlayerSettings` does; an absent file gives the defaults
/// (written, so a player finds the file to edit), one that cannot be read is logged.
PlayerSettings loadPlayerSettings(const std::filesystem::path& dir, Log& log);
/// Writes `dir`/settings.json aside and renames it over the old one, so a crash mid-write never
/// leaves half a file.
Result<void> savePlayerSettings(const std::filesystem::path& dir, const PlayerSettings& s);

/// `text` into `file` through a temporary file beside it and a rename (the folder is made).
Result<void> writeFileAtomically(const std::filesystem::path& file, std::string_view text);

/// The engine service that knows the player's settings folder and what was read from it. A
/// run without a folder (headless runs without --config-dir) keeps changes for the run only.
/// Installed once at start-up; main thread only.
class SettingsFolder {
 public:
  SettingsFolder(std::filesystem::path dir, PlayerSettings settings) : dir_(std::move(dir)), settings_(settings) {}

  /// Empty when nothing is kept.
  const std::filesystem::path& dir() const { return dir_; }
  const PlayerSettings& settings() const { return settings_; }
  /// Takes the new settings and writes them, when there is a folder; a failed write is logged.
  void save(const PlayerSettings& s, Log& log);

 private:
  std::filesystem::path dir_;
  PlayerSettings settings_;
};

}  // namespace bolt
