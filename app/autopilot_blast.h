#pragma once
// The autopilot beside the health set pieces: blast buttons of parked cars, and water.
#include "platform/core/engine.h"

namespace bolt::app {

/// One frame of the hero's walk through the health set pieces, as a player would see them:
/// presses a shown "Blastbutton" (a parked car offers it while the hero stands beside it), and
/// turns `direction` (flat, the way the hero is about to walk) aside when the step ahead would
/// be in water the hero drowns in. Returns the direction to walk.
Vec3 blastCarsAndKeepDry(Engine& engine, Object& hero, Vec3 direction);

}  // namespace bolt::app
