/*
 * Turns road-marking meshes into flat rectangles on the ground, then fills those into a pixel
 * buffer. The gathering walk reads scale, position and axes from the scene; its strips stay in
 * world x and z, so one list can be painted again under another frame. Painting takes each strip's
 * corners through the frame into picture pixels and fills the spans between them.
 */
#include "platform/kits/minimap/street_map.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

namespace bolt::kits::minimap {

namespace {

bool shows(const Object& o, const MaterialRef& material) {
  const auto* mesh = o.get<render::MeshRenderer>();
  return mesh && mesh->enabled() && mesh->sharedMaterial() == material;
}

// A lane scaled 0.2 x 1 x 10 with `width` 6 runs along its forward axis and gives halfLength 5 + 6
// = 11 and halfWidth 3; the marking's own thickness is dropped.
StreetStrip stripOf(const Object& lane, float width) {
  const Vec3 size = lane.lossyScale();  // the box mesh is one unit each way
  const bool alongX = std::abs(size.x) >= std::abs(size.z);
  const Vec3 axis = alongX ? lane.right() : lane.forward();
  // An axis that stands upright has no ground direction, and normalizing it would divide by about
  // zero, so world x stands in.
  const Vec2 along = glm::length(Vec2(axis.x, axis.z)) > 1e-4f ? glm::normalize(Vec2(axis.x, axis.z)) : Vec2(1, 0);
  const float length = std::abs(alongX ? size.x : size.z);
  const Vec3 p = lane.position();
  return {{p.x, p.z}, along, length * 0.5f + width, width * 0.5f};
}

void gather(const Object& o, const MaterialRef& material, float width, std::vector<StreetStrip>& out) {
  if (!o.activeInHierarchy()) return;
  if (shows(o, material)) out.push_back(stripOf(o, width));
  for (const Object* child : o.children()) gather(*child, material, width, out);
}

// Clamped before the cast, since a value past 255 does not fit a byte; 0.5 gives 127.5, rounded to
// 128.
uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::vector<StreetStrip> gatherStreets(const Object& root, const MaterialRef& material, float width) {
  std::vector<StreetStrip> out;
  gather(root, material, width, out);
  return out;
}

void paintStreets(std::span<const StreetStrip> strips, const MapFrame& frame, int width, int height, Color color,
                  std::vector<uint8_t>& pixels) {
  // Cleared ahead of the size check, so a frame without area leaves an empty picture, not the
  // streets painted last.
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  if (width <= 0 || height <= 0 || frame.rect.w <= 0 || frame.rect.h <= 0) return;
  const std::array<uint8_t, 4> rgba{channel(color.x), channel(color.y), channel(color.z), channel(color.w)};
  // Paint in picture pixels: the frame's rectangle scaled onto the picture.
  const Vec2 scale{static_cast<float>(width) / frame.rect.w, static_cast<float>(height) / frame.rect.h};
  const Vec2 origin{frame.rect.x, frame.rect.y};
  const render::Rect picture{0, 0, static_cast<float>(width), static_cast<float>(height)};
  for (const StreetStrip& s : strips) {
    const Vec2 across{-s.along.y, s.along.x};
    std::array<Vec2, 4> corners;
    // The signs go round the rectangle; a crossing order would not outline a convex shape.
    const float signs[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      const Vec2 g = s.centre + s.along * (s.halfLength * signs[i][0]) + across * (s.halfWidth * signs[i][1]);
      corners[static_cast<size_t>(i)] = (frame.toScreen(Vec3(g.x, 0, g.y)) - origin) * scale;
    }
    for (const Span& span : convexSpans(corners, picture)) {
      uint8_t* row = pixels.data() + (static_cast<size_t>(span.y) * static_cast<size_t>(width)) * 4;
      // Pixels are replaced, not blended, so a translucent colour stays even where strips overlap.
      // Writes have no bounds check here: spans must lie within `picture`.
      for (int x = span.x0; x < span.x1; ++x) std::copy(rgba.begin(), rgba.end(), row + static_cast<size_t>(x) * 4);
    }
  }
}

}  // namespace bolt::kits::minimap
