#pragma once
// Builds a tiled Detour navmesh from world-space geometry with Recast.
#include <memory>

#include "platform/core/result.h"
#include "platform/nav/nav_build_input.h"
#include "platform/nav/nav_mesh.h"

namespace bolt::nav {

/// Checks the settings a level file gives; the message names the bad value.
Result<void> validate(const NavBuildSettings& settings);

/// Voxelises `input` tile by tile (tiles in parallel, added in a fixed order so the result does
/// not depend on the thread count) and returns the mesh. Fails with a message for bad settings,
/// empty input, a level too large for the polygon ids, or when Recast runs out of memory.
/// A level with nothing walkable yields a mesh without tiles, not an error.
Result<std::shared_ptr<NavMesh>> buildNavMesh(const NavBuildInput& input, const NavBuildSettings& settings);

}  // namespace bolt::nav
