#pragma once
// Start-up and the main modes of the executable: a plain headless run, the driver, a script,
// the autopilot.
#include "app/options.h"

namespace bolt::app {

/// The log file of a windowed run, in the data folder.
inline constexpr const char* kLogFileName = "boltcity.log";

/// Registers the types, makes the engine, installs the content and loads the start scene
/// (then runs one frame, as the driver's `load` does), and runs the chosen mode.
/// A windowed run (not driven) writes the log to `kLogFileName` in the data folder and keeps
/// only warnings on stderr, informational lines too with `--verbose`.
/// Returns the process exit code: 0 ok, 1 a script failed or the autopilot did not complete
/// its level, 2 start-up failed, 128 + the signal when a headless run was told to stop (its
/// progress is saved first). A data folder that cannot hold a store does not stop the start:
/// the progress is kept in memory, and a toast and the log say so.
int run(const Options& options);

}  // namespace bolt::app
