#pragma once
// Solid boxes straight into a Recast heightfield: a box standing upright (buildings, walls,
// the ground slab) fills its footprint cells from bottom to top in one span per cell, which is
// both faster than its twelve triangles and keeps agents from walking inside it.
#include <array>
#include <optional>

#include "platform/nav/nav_build_input.h"

class rcContext;
struct rcHeightfield;

namespace bolt::nav {

/// A box with one local axis vertical: a convex footprint on the ground plane and a height range.
struct UprightBox {
  std::array<Vec2, 4> footprint;  // (x, z) corners in order around the rectangle
  float bottom = 0, top = 0;
  Vec2 min{0}, max{0};  // footprint bounds
};

/// The upright form of a box, or none when it is tilted.
std::optional<UprightBox> uprightBox(const NavBox& box);

/// Adds one span per cell the footprint touches (conservatively, as Recast's own triangle
/// rasteriser does), walkable on top.
void rasterizeUprightBox(rcContext& ctx, const UprightBox& box, rcHeightfield& hf, int mergeThreshold);

/// Fills a tilted box's inside with unwalkable spans at the cell centres, so that its surface
/// triangles (rasterised separately) enclose solid rather than air.
void fillTiltedBox(rcContext& ctx, const NavBox& box, rcHeightfield& hf, int mergeThreshold);

}  // namespace bolt::nav
