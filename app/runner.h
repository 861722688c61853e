#pragma once
// Start-up and the main modes of the executable: a plain headless run, the driver, a script,
// the autopilot.
#include "app/options.h"

namespace bolt::app {

/// Registers the types, makes the engine, installs the content and loads the start scene
/// (then runs one frame, as the driver's `load` does), and runs the chosen mode.
/// Returns the process exit code: 0 ok, 1 a script failed or the autopilot did not complete
/// its level, 2 start-up failed.
int run(const Options& options);

}  // namespace bolt::app
