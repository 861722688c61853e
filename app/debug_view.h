#pragma once
// The debug view: colliders, triggers and the navmesh drawn as lines over the world, and the
// frame time in the corner of the window.
#include "platform/core/engine.h"

namespace bolt::app {

/// Adds the system that hands the physics and navigation outlines to the renderer at the end
/// of each frame while the view is on (they show in the next frame's 3D pass). `on` is the
/// start state (--debug-view); F3 toggles it in a window. While on, an overlay of the
/// engine's renderer (installed before this) shows the smoothed frame time, its frame rate and
/// the draw calls of the last frame.
void installDebugView(Engine& engine, bool on);

}  // namespace bolt::app
