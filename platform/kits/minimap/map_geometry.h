#pragma once
// Plane geometry the mini-map and the objective pointer share: headings on the ground, the
// map's turn, clamping to a rectangle's edge, and convex shapes cut into pixel rows.
#include <optional>
#include <span>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/draw2d.h"

namespace bolt::kits::minimap {

/// Heading about the vertical axis in radians, 0 along world +z, positive towards +x; nullopt
/// when `forward` is (nearly) vertical and has no heading.
std::optional<float> groundHeading(Vec3 forward);

/// A top-down map drawn in `rect`: `centre` (world) in the middle, `range` world units from the
/// middle to the left and right edges, and the ground direction `upHeading` (radians, as
/// groundHeading) pointing to the top of the rectangle.
struct MapFrame {
  render::Rect rect;
  Vec3 centre{0};
  float range = 1;
  float upHeading = 0;

  Vec2 middle() const { return {rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f}; }
  /// Screen point of a world position (the height is ignored).
  Vec2 toScreen(Vec3 world) const;
  /// Screen direction of a ground heading: (0, -1) is up.
  Vec2 screenDirection(float heading) const;
  /// Screen pixels per world unit along the map's width.
  float pixelsPerUnit() const;
};

/// Where the ray from `from` (inside `rect`) towards `to` leaves `rect` shrunk by `inset` on
/// every side; `to` itself when it lies inside the shrunk rectangle.
Vec2 clampToEdge(render::Rect rect, Vec2 from, Vec2 to, float inset);

/// One row of pixels a shape covers: y, and x from `x0` up to (not including) `x1`.
struct Span {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
};

/// Pixel rows covered by the convex polygon `points` (either winding), sampled at pixel
/// centres, cut to `clip`. An empty or degenerate polygon covers nothing.
std::vector<Span> convexSpans(std::span<const Vec2> points, render::Rect clip);

/// The three corners of an arrow head with its tip at `tip`, pointing along `direction` (any
/// length but zero), `length` long and as wide at its base.
std::vector<Vec2> arrowHead(Vec2 tip, Vec2 direction, float length);

/// Draws the convex polygon as one rectangle per pixel row (Draw2D has no triangles).
void fillConvex(render::Draw2D& d, std::span<const Vec2> points, render::Rect clip, Color color);

}  // namespace bolt::kits::minimap
