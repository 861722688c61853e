#pragma once
// The input layer and the UI of a run: bindings, the window's events, the UI system.
#include "platform/core/engine.h"

namespace bolt::app {

/// Installs the input system (fed by the window's events when there is a window) and the UI
/// system (drawing through the renderer). Windowed runs read the key bindings from
/// $XDG_CONFIG_HOME/boltcity/input.json (created with the defaults when absent) and look for
/// gamepads; headless runs always use the built-in bindings, so scripted runs do the same on
/// every machine whatever the player chose. Call after installPresentation.
void installInputAndUi(Engine& engine, bool windowed);

}  // namespace bolt::app
