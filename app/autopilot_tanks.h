#pragma once
// What the autopilot does about tanks: it calls a level's tank wave once the level offers it.
#include "platform/core/engine.h"

namespace bolt::app {

/// Presses the level's shown, interactable "CallTanks" button, as a player who wants the
/// column to come would; the level makes the button spent after one press. Tanks that come
/// are fought like any live "Enemy"; their deaths do not count towards the target, so the
/// level still ends when its soldiers are down.
void callTankWave(Engine& engine);

}  // namespace bolt::app
