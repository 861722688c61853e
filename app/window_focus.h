#pragma once
// The window's focus, reported to the engine: the one place SDL's focus events enter the game.
#include "platform/core/engine.h"

namespace bolt::app {

/// Feeds the engine's window-focus notification (`Engine::setWindowFocused`) from the window's
/// focus events for as long as the engine lives; the audio and the level controller listen
/// there. Does nothing without a window (headless runs stay focused unless the driver says
/// otherwise).
void installWindowFocus(Engine& engine);

}  // namespace bolt::app
