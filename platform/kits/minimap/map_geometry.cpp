/*
 * Maps world positions and headings to screen points, and cuts convex outlines into pixel rows so
 * they can be drawn with rectangles alone. arrowHead supplies corners, which fillConvex passes
 * through convexSpans and draws span by span. Results depend on the arguments alone; no state is
 * kept between calls.
 */
#include "platform/kits/minimap/map_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bolt::kits::minimap {

std::optional<float> groundHeading(Vec3 forward) {
  // The test is on the squared length, so a ground part shorter than 0.001 has no heading.
  if (forward.x * forward.x + forward.z * forward.z < 1e-6f) return std::nullopt;
  return std::atan2(forward.x, forward.z);
}

Vec2 MapFrame::toScreen(Vec3 world) const {
  const float dx = world.x - centre.x, dz = world.z - centre.z;
  // Turn the ground so that `upHeading` lies along the screen's up.
  const float c = std::cos(upHeading), s = std::sin(upHeading);
  // With upHeading at a quarter turn, c is 0 and s is 1: an offset of dx = 1 gives right 0 and
  // ahead 1, so world +x points up the map.
  const float right = dx * c - dz * s;
  const float ahead = dx * s + dz * c;
  const float r = std::max(range, 1e-3f);
  const Vec2 mid = middle();
  return {mid.x + right / r * rect.w * 0.5f, mid.y - ahead / r * rect.h * 0.5f};
}

Vec2 MapFrame::screenDirection(float heading) const {
  const float a = heading - upHeading;
  return {std::sin(a), -std::cos(a)};
}

float MapFrame::pixelsPerUnit() const { return rect.w * 0.5f / std::max(range, 1e-3f); }

Vec2 clampToEdge(render::Rect rect, Vec2 from, Vec2 to, float inset) {
  const Vec2 lo{rect.x + inset, rect.y + inset};
  const Vec2 hi{rect.x + rect.w - inset, rect.y + rect.h - inset};
  if (to.x >= lo.x && to.x <= hi.x && to.y >= lo.y && to.y <= hi.y) return to;
  const Vec2 d = to - from;
  // t is the fraction of the way to `to` at which the first border is met. From (50, 50) to (250,
  // 100) in a 100 by 100 rectangle without inset, x allows 0.25 and y allows 1, so the result is
  // (100, 62.5). An axis without movement is skipped, which avoids dividing by zero.
  float t = 1.0f;
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] > 0) t = std::min(t, (hi[axis] - from[axis]) / d[axis]);
    if (d[axis] < 0) t = std::min(t, (lo[axis] - from[axis]) / d[axis]);
  }
  return from + d * std::max(t, 0.0f);
}

std::vector<Span> convexSpans(std::span<const Vec2> points, render::Rect clip) {
  std::vector<Span> out;
  if (points.size() < 3) return out;
  float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
  for (Vec2 p : points) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // ceil(v - 0.5) is the first pixel whose centre lies at or past v: 2.3 gives 2, 2.6 gives 3.
  // Starts and exclusive ends use the same rounding, so shapes sharing an edge neither overlap nor
  // leave a gap.
  const int firstRow = static_cast<int>(std::ceil(std::max(minY, clip.y) - 0.5f));
  const int lastRow = static_cast<int>(std::ceil(std::min(maxY, clip.y + clip.h) - 0.5f));  // exclusive
  const int clipX0 = static_cast<int>(std::ceil(clip.x - 0.5f));
  const int clipX1 = static_cast<int>(std::ceil(clip.x + clip.w - 0.5f));
  for (int y = firstRow; y < lastRow; ++y) {
    const float row = static_cast<float>(y) + 0.5f;
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (size_t i = 0; i < points.size(); ++i) {
      const Vec2 a = points[i], b = points[(i + 1) % points.size()];
      // Half-open in y so a row through a corner counts each edge once.
      if ((row < a.y) == (row < b.y)) continue;
      const float x = a.x + (row - a.y) * (b.x - a.x) / (b.y - a.y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    // A row that crosses no edge still has its starting extremes, with left above right.
    if (left > right) continue;
    const int x0 = std::max(static_cast<int>(std::ceil(left - 0.5f)), clipX0);
    const int x1 = std::min(static_cast<int>(std::ceil(right - 0.5f)), clipX1);
    if (x1 > x0) out.push_back({y, x0, x1});
  }
  return out;
}

std::vector<Vec2> arrowHead(Vec2 tip, Vec2 direction, float length) {
  const Vec2 n = glm::normalize(direction);
  const Vec2 across{-n.y, n.x};
  const Vec2 base = tip - n * length;
  return {tip, base + across * (length * 0.5f), base - across * (length * 0.5f)};
}

void fillConvex(render::Draw2D& d, std::span<const Vec2> points, render::Rect clip, Color color) {
  for (const Span& s : convexSpans(points, clip))
    d.fillRect({static_cast<float>(s.x0), static_cast<float>(s.y), static_cast<float>(s.x1 - s.x0), 1.0f}, color);
}

}  // namespace bolt::kits::minimap
