#pragma once
// The input layer and the UI of a run: bindings, the window's events, the UI system.
#include "platform/core/engine.h"
#include "platform/input/bindings.h"

namespace bolt::app {

/// The player's key bindings from $XDG_CONFIG_HOME/boltcity/input.json (created with the
/// defaults when absent), or the defaults with a log line when there is no settings folder.
/// Windowed runs use these; headless runs always use the built-in bindings, so scripted runs
/// do the same on every machine whatever the player chose.
input::Bindings playerBindings(Log& log);

/// Installs the input system with `bindings` (fed by the window's events and looking for
/// gamepads when the engine has a window), the window's focus feed (app/window_focus.h) and
/// the UI system (drawing through the renderer).
/// Call after the window and the renderer are installed.
void installInputAndUi(Engine& engine, input::Bindings bindings);

}  // namespace bolt::app
