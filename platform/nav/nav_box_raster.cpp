/*
 * Fills the inside of boxes into a Recast heightfield by one of two routes. An upright box is
 * reduced to a footprint and one height range, then scanned in rows along z, where each row's x
 * extent picks the cells. A tilted box has a different height range in each cell, found by passing
 * a vertical line through the cell centre. Both routes quantise heights with the same helper and
 * drop boxes beside the field before clamping cell indices.
 */
#include "platform/nav/nav_box_raster.h"

#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

namespace bolt::nav {

namespace {

// How close to vertical a box axis must be for the box to count as upright (about 0.3 degrees).
constexpr float kUprightCosine = 0.99998f;

struct SpanRange {
  unsigned short low = 0, high = 0;
};

/// Heights in cells as Recast's rasteriser quantises them; none when outside the field.
std::optional<SpanRange> spanRange(const rcHeightfield& hf, float bottom, float top) {
  const float fieldTop = hf.bmax[1] - hf.bmin[1];
  const float lo = bottom - hf.bmin[1], hi = top - hf.bmin[1];
  if (hi < 0 || lo > fieldTop) return std::nullopt;
  const float ich = 1.0f / hf.ch;
  const int low = std::clamp(static_cast<int>(std::floor(lo * ich)), 0, RC_SPAN_MAX_HEIGHT);
  // Rounds outwards: with ch 0.2 and the field starting at 0, heights 0.5 to 1.1 become cells 2 to
  // 6. The minimum of low + 1 gives a box without thickness one cell of height.
  const int high = std::clamp(static_cast<int>(std::ceil(hi * ich)), low + 1, RC_SPAN_MAX_HEIGHT);
  return SpanRange{static_cast<unsigned short>(low), static_cast<unsigned short>(high)};
}

/// The x extent of the convex polygon's part inside the band lo <= z <= hi.
bool bandExtent(const std::array<Vec2, 4>& poly, float lo, float hi, float& xmin, float& xmax) {
  xmin = 1e30f;
  xmax = -1e30f;
  auto take = [&](float x) {
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
  };
  // The extremes of the clipped polygon lie at corners inside the band or where edges cross its
  // borders, so only those are taken. `y` of a Vec2 holds world z here.
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    if (a.y >= lo && a.y <= hi) take(a.x);
    // An edge running along the border fails this test, which keeps the division from being by
    // zero; its ends were already taken as corners.
    for (const float z : {lo, hi})
      if ((a.y < z) != (b.y < z)) take(a.x + (b.x - a.x) * (z - a.y) / (b.y - a.y));
  }
  return xmin <= xmax;
}

// Clamping trims a box that overhangs the field, but would also pull one wholly outside onto the
// border cells, so callers reject those first.
int cellOf(float v, float origin, float ics, int count) {
  return std::clamp(static_cast<int>(std::floor((v - origin) * ics)), 0, count - 1);
}

}  // namespace

std::optional<UprightBox> uprightBox(const NavBox& box) {
  const Vec3 axes[3] = {box.rotation * Vec3(1, 0, 0), box.rotation * Vec3(0, 1, 0), box.rotation * Vec3(0, 0, 1)};
  for (int up = 0; up < 3; ++up) {
    // The absolute value also accepts a box standing upside down.
    if (std::abs(axes[up].y) < kUprightCosine) continue;
    // The other two axes span the footprint: for a box lying on its side with local x vertical,
    // they are y and z.
    const int u = (up + 1) % 3, v = (up + 2) % 3;
    const Vec2 du = Vec2(axes[u].x, axes[u].z) * box.halfExtents[u];
    const Vec2 dv = Vec2(axes[v].x, axes[v].z) * box.halfExtents[v];
    const Vec2 c(box.center.x, box.center.z);
    UprightBox out;
    // Consecutive corners must share an edge, because bandExtent walks them as a closed outline.
    out.footprint = {c - du - dv, c + du - dv, c + du + dv, c - du + dv};
    out.bottom = box.center.y - box.halfExtents[up];
    out.top = box.center.y + box.halfExtents[up];
    out.min = glm::min(glm::min(out.footprint[0], out.footprint[1]), glm::min(out.footprint[2], out.footprint[3]));
    out.max = glm::max(glm::max(out.footprint[0], out.footprint[1]), glm::max(out.footprint[2], out.footprint[3]));
    return out;
  }
  return std::nullopt;
}

void rasterizeUprightBox(rcContext& ctx, const UprightBox& box, rcHeightfield& hf, int mergeThreshold) {
  const std::optional<SpanRange> span = spanRange(hf, box.bottom, box.top);
  if (!span) return;
  const float ics = 1.0f / hf.cs;
  if (box.max.x < hf.bmin[0] || box.min.x > hf.bmax[0] || box.max.y < hf.bmin[2] || box.min.y > hf.bmax[2]) return;
  const int z0 = cellOf(box.min.y, hf.bmin[2], ics, hf.height), z1 = cellOf(box.max.y, hf.bmin[2], ics, hf.height);
  for (int z = z0; z <= z1; ++z) {
    const float lo = hf.bmin[2] + static_cast<float>(z) * hf.cs;
    float xmin, xmax;
    if (!bandExtent(box.footprint, lo, lo + hf.cs, xmin, xmax)) continue;
    // The bounds of a turned footprint can overlap the field while this row's part lies beside it.
    if (xmax < hf.bmin[0] || xmin > hf.bmax[0]) continue;
    const int x0 = cellOf(xmin, hf.bmin[0], ics, hf.width), x1 = cellOf(xmax, hf.bmin[0], ics, hf.width);
    for (int x = x0; x <= x1; ++x) rcAddSpan(&ctx, hf, x, z, span->low, span->high, RC_WALKABLE_AREA, mergeThreshold);
  }
}

void fillTiltedBox(rcContext& ctx, const NavBox& box, rcHeightfield& hf, int mergeThreshold) {
  NavBounds bounds;
  for (Vec3 c : boxCorners(box)) bounds.add(c);
  if (bounds.max.x < hf.bmin[0] || bounds.min.x > hf.bmax[0] || bounds.max.z < hf.bmin[2] || bounds.min.z > hf.bmax[2])
    return;
  const float ics = 1.0f / hf.cs;
  const Quat toLocal = glm::inverse(box.rotation);
  const Vec3 dir = toLocal * Vec3(0, 1, 0);
  const int x0 = cellOf(bounds.min.x, hf.bmin[0], ics, hf.width), x1 = cellOf(bounds.max.x, hf.bmin[0], ics, hf.width);
  const int z0 = cellOf(bounds.min.z, hf.bmin[2], ics, hf.height), z1 = cellOf(bounds.max.z, hf.bmin[2], ics, hf.height);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      // The vertical line through the cell centre, in the box's frame: where it enters and leaves.
      const Vec3 p(hf.bmin[0] + (static_cast<float>(x) + 0.5f) * hf.cs, 0, hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs);
      const Vec3 o = toLocal * (p - box.center);
      float enter = -1e30f, leave = 1e30f;
      for (int a = 0; a < 3 && enter <= leave; ++a) {
        // The line runs parallel to this pair of faces: it is either between them for its whole
        // length or misses the box, and then the huge negative `leave` ends the loop.
        if (std::abs(dir[a]) < 1e-6f) {
          if (std::abs(o[a]) > box.halfExtents[a]) leave = -1e30f;
          continue;
        }
        // Each axis narrows the interval to the part between its two faces. Half extent 1, o = 0
        // and dir 0.5 give -2 to 2.
        float t0 = (-box.halfExtents[a] - o[a]) / dir[a], t1 = (box.halfExtents[a] - o[a]) / dir[a];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
      }
      if (enter > leave) continue;
      // The line starts at height 0, so its parameter is the world height.
      if (const std::optional<SpanRange> span = spanRange(hf, enter, leave))
        rcAddSpan(&ctx, hf, x, z, span->low, span->high, RC_NULL_AREA, mergeThreshold);
    }
}

}  // namespace bolt::nav
