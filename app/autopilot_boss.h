#pragma once
// What the autopilot does about the city boss: it steps out of a warned ground slam.
#include "platform/core/engine.h"
#include "platform/core/types.h"

namespace bolt::app {

/// The way out of the nearest shown slam ring ("BossSlam", as wide as its scale) the hero
/// stands in or next to, as a player who sees the ring glow would run; zero when there is none.
/// The hero goes back to the fight when the ring has struck and gone.
Vec3 awayFromBossSlam(Engine& engine, const Object& hero);

}  // namespace bolt::app
