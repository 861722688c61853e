#pragma once
// The debug view: colliders, triggers and the navmesh drawn as lines over the world.
#include "platform/core/engine.h"

namespace bolt::app {

/// Adds the system that hands the physics and navigation outlines to the renderer at the end
/// of each frame while the view is on (they show in the next frame's 3D pass). `on` is the
/// start state (--debug-view); F3 toggles it in a window.
void installDebugView(Engine& engine, bool on);

}  // namespace bolt::app
