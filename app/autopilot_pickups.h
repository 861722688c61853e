#pragma once
// The autopilot's use of pick-ups: gun and weapon pick-ups carry map markers, so the hero walks
// onto them like any objective; standing on a weapon, it presses the pick button a player sees.
#include "platform/core/engine.h"

namespace bolt::app {

/// Presses the "Pick" button when it is shown and takes a tap. Picking hides the pick-up, and
/// the button with it, so a held weapon is not picked again.
void pressPickButton(Engine& engine);

}  // namespace bolt::app
