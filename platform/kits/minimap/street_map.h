#pragma once
// The streets a mini-map draws: gathered once from the level's road markings, painted into a
// picture of the map each time the view moves.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/types.h"
#include "platform/kits/minimap/map_geometry.h"

namespace bolt {
class Object;
}

namespace bolt::kits::minimap {

/// A straight piece of street on the ground: a rectangle about `centre` (world x, z), long
/// along `along` (unit length).
struct StreetStrip {
  Vec2 centre{0};
  Vec2 along{1, 0};
  float halfLength = 0;
  float halfWidth = 0;
};

/// One strip per active descendant of `root` (itself included) that shows `material`: a lane
/// line runs down the middle of its street, so the strip is the line's long side, `width`
/// across, and reaches `width` past each end so that streets close over their crossings.
std::vector<StreetStrip> gatherStreets(const Object& root, const MaterialRef& material, float width);

/// An RGBA8 picture of `width` x `height` pixels laid over `frame.rect`, clear where there is
/// no street and `color` where there is.
void paintStreets(std::span<const StreetStrip> strips, const MapFrame& frame, int width, int height, Color color,
                  std::vector<uint8_t>& pixels);

}  // namespace bolt::kits::minimap
