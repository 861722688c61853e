#pragma once
// The command line of the boltcity executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/reachability.h"
#include "platform/net/service_urls.h"

namespace bolt::app {

/// Everything the command line chooses; defaults are a plain headless-capable run.
struct Options {
  bool headless = false;
  /// Informational log lines on standard error too, where a windowed run keeps them only in
  /// its log file.
  bool verbose = false;
  bool debugView = false;  ///< colliders, triggers and the navmesh drawn as lines
  bool drive = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::string> scene;
  std::optional<uint64_t> seed;
  float frameDt = 1.0f / 60.0f;
  double runSeconds = 5.0;
  std::filesystem::path dataDir;  ///< empty: the per-user default
  /// Where the key bindings and the settings are kept; empty: the per-user folder in a window,
  /// none (the built-in ones, nothing written) headless.
  std::filesystem::path configDir;
  std::filesystem::path contentDir;
  /// Reachability forced from the start; empty: detected from the machine's interfaces.
  std::optional<net::Reachability> network;
  /// The rewarded-video provider: "desktop", "scripted", or empty for desktop with a window
  /// and scripted without.
  std::string ads;
  /// The web services' addresses, checked like any address the game opens.
  net::ServiceUrls serviceUrls;
  /// Runs the scene for `after` seconds in the window, writes what it shows here as a PNG, exits.
  std::optional<std::filesystem::path> screenshot;
  double after = 2.0;
  /// Stored as "CurrentLevel" (1-40) and "CurrentItemInPlay" (0-2) before the first scene loads.
  std::optional<int> level;
  std::optional<int> hero;
  /// The autopilot plays the stored level (the start scene is "Main_Scene" unless --scene).
  bool autoplay = false;
  /// Game seconds after which an autoplay run gives up as failed.
  double autoplayLimit = 900.0;
  /// How sharp the autopilot plays, 0 to 1 (1: no hesitation, no aim error).
  double autopilotSkill = 0.5;
};

/// What parsing asks the caller to do: run with the options, or exit with a code after the
/// text (help on stdout with 0, a usage error on stderr with 2) was printed.
struct ParseExit {
  int code;
};

/// Parses argv; prints help or the error itself. Never throws.
std::variant<Options, ParseExit> parseCommandLine(int argc, const char* const* argv);

/// The per-user data folder: $XDG_DATA_HOME/boltcity, else ~/.local/share/boltcity;
/// empty when neither variable gives an absolute folder.
std::filesystem::path defaultDataDir();

}  // namespace bolt::app
