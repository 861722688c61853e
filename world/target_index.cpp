/*
 * Finds the nearest target within a distance band, either by a plain scan or through a uniform
 * grid. A rebuild snapshots references and positions in scan order, then sorts the positions into
 * cells; a target's index in those two arrays is its order number, which settles ties. A query
 * walks the cells in growing rings around the asking point, stops once no outer ring can win, then
 * checks the targets added since the rebuild. Distances come from the stored positions, while
 * liveness is read from the object at query time, so a rebuild has to follow any movement.
 */
#include "world/target_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bolt::world {

namespace {

constexpr float kItemsPerCell = 2.0f;
constexpr int kMaxCellsPerAxis = 256;
// Cell bounds are only a shortcut: a cell is skipped when it is out by more than rounding
// could account for, and every answer comes from the targets' own squared distances.
constexpr float kSlack = 1e-4f;

// Both helpers widen a squared distance by a relative and an absolute part, so the margin still
// exists near zero. Lower bounds shrink and upper bounds grow, which means rounding can cost an
// extra cell visit but not a missed target.
float lowerSlack(float v) { return v - (v * kSlack + kSlack); }
float upperSlack(float v) { return v + (v * kSlack + kSlack); }

}  // namespace

std::optional<uint32_t> nearestInBand(const std::vector<Vec3>& positions, Vec3 at, float bandMin, float bandMax) {
  const float min2 = bandMin * bandMin, max2 = bandMax * bandMax;
  float best = std::numeric_limits<float>::infinity();
  std::optional<uint32_t> found;
  for (uint32_t k = 0; k < positions.size(); ++k) {
    const Vec3 d = positions[k] - at;
    const float d2 = glm::dot(d, d);
    // The strict comparison with the best so far keeps the earlier index on a tie; the grid query
    // has to reproduce this by comparing order numbers.
    if (d2 >= min2 && d2 <= max2 && d2 < best) {
      best = d2;
      found = k;
    }
  }
  return found;
}

void TargetIndex::rebuild(Engine& engine, std::string_view tag) {
  refs_.clear();
  positions_.clear();
  late_.clear();
  engine.forEachWithTag(tag, [&](Object& t) {
    refs_.push_back(t.ref());
    positions_.push_back(t.position());
  });
  build();
}

// The list's order becomes the tie-breaking order, and its pointers must not be null. Targets
// added earlier are dropped unless the list holds them.
void TargetIndex::rebuild(const std::vector<Object*>& targets) {
  refs_.clear();
  positions_.clear();
  late_.clear();
  for (Object* t : targets) {
    refs_.push_back(t->ref());
    positions_.push_back(t->position());
  }
  build();
}

// The new target gets the next order number but no grid cell, so each query tests it one by one
// until the next rebuild.
void TargetIndex::add(Object& target) {
  late_.push_back(static_cast<uint32_t>(refs_.size()));
  refs_.push_back(target.ref());
  positions_.push_back(target.position());
}

void TargetIndex::build() {
  items_.clear();
  const size_t n = positions_.size();
  Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (const Vec3& p : positions_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // With no targets the bounds are still infinite and inverted; zeroing them keeps the cell
  // arithmetic finite.
  if (n == 0) lo = hi = Vec3(0);
  origin_ = lo;
  const Vec3 extent = hi - lo;
  // Size cells for a couple of targets each over the axes the targets spread along (a flat
  // town spreads along two).
  const float wanted = std::max(1.0f, static_cast<float>(n) / kItemsPerCell);
  float volume = 1, axes = 0;
  // The floor keeps the cell size above zero when all targets share one point. Axes thinner than a
  // hundredth of the largest are left out of the volume, which they would otherwise shrink towards
  // zero.
  const float largest = std::max({extent.x, extent.y, extent.z, 1e-3f});
  for (int a = 0; a < 3; ++a)
    if (extent[a] > largest * 1e-2f) {
      volume *= extent[a];
      axes += 1;
    }
  // For example, 200 targets over a flat 100 by 100 area want 100 cells, so the side is sqrt(10000
  // / 100) = 10 and the grid becomes 11 by 1 by 11. The second operand stops cells from getting so
  // small that an axis needs far more than the maximum count.
  cell_ = std::max(std::pow(volume / wanted, 1.0f / std::max(axes, 1.0f)), largest / kMaxCellsPerAxis);
  size_t cells = 1;
  for (int a = 0; a < 3; ++a) {
    dims_[a] = std::clamp(static_cast<int>(extent[a] / cell_) + 1, 1, kMaxCellsPerAxis);
    cells *= static_cast<size_t>(dims_[a]);
  }
  std::vector<uint32_t> cellOfItem(n);
  cellStart_.assign(cells + 1, 0);
  for (size_t k = 0; k < n; ++k) {
    const Vec3& p = positions_[k];
    const int c = (cellOf(p.z, 2) * dims_[1] + cellOf(p.y, 1)) * dims_[0] + cellOf(p.x, 0);
    cellOfItem[k] = static_cast<uint32_t>(c);
    // Counts go one slot to the right so that the running sum below turns them into start offsets:
    // cells holding 2, 0 and 3 targets give 0, 2, 2, 5.
    ++cellStart_[static_cast<size_t>(c) + 1];
  }
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  items_.resize(n);
  // A copy serves as the write cursors, because the start offsets themselves must survive for the
  // queries.
  std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  // Filled in scan order, so within a cell the first found comes first.
  for (size_t k = 0; k < n; ++k) items_[fill[cellOfItem[k]]++] = {positions_[k], static_cast<uint32_t>(k)};
}

// Clamping puts a target on the far edge into the last cell and lets a query point outside the
// grid start from the nearest border cell.
int TargetIndex::cellOf(float v, int axis) const {
  const int c = static_cast<int>(std::floor((v - origin_[axis]) / cell_));
  return std::clamp(c, 0, dims_[axis] - 1);
}

bool TargetIndex::alive(uint32_t order) const {
  const Object* o = refs_[order].get();
  // A removal asked for this frame still counts until the frame ends, as it does for a scan.
  return o && o->activeInHierarchy();
}

void TargetIndex::scanCell(int cx, int cy, int cz, Vec3 at, float min2, float max2, float& best,
                           uint32_t& bestOrder) const {
  const Vec3 cellLo = origin_ + Vec3(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz)) * cell_;
  const Vec3 cellHi = cellLo + Vec3(cell_);
  // Edge cells hold the targets clamped into them, so they reach out to infinity.
  Vec3 reachLo = cellLo, reachHi = cellHi;
  const int c[3] = {cx, cy, cz};
  for (int a = 0; a < 3; ++a) {
    if (c[a] == 0) reachLo[a] = -std::numeric_limits<float>::infinity();
    if (c[a] == dims_[a] - 1) reachHi[a] = std::numeric_limits<float>::infinity();
  }
  const Vec3 nearest = glm::clamp(at, reachLo, reachHi) - at;
  // Only a strictly greater distance skips the cell, since one at equal distance may hold a target
  // with a lower order number.
  if (lowerSlack(glm::dot(nearest, nearest)) > best) return;
  const Vec3 farthest = glm::max(glm::abs(reachLo - at), glm::abs(reachHi - at));
  if (upperSlack(glm::dot(farthest, farthest)) < min2) return;
  const size_t cell = (static_cast<size_t>(cz) * dims_[1] + static_cast<size_t>(cy)) * dims_[0] + static_cast<size_t>(cx);
  for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
    const Item& item = items_[k];
    const Vec3 d = item.position - at;
    const float d2 = glm::dot(d, d);
    if (d2 < min2 || d2 > max2) continue;
    // Cells are visited by ring and not in scan order, so ties need the explicit order check.
    // Liveness is tested last, and a dead target leaves the best untouched, so it cannot hide a
    // live one farther away.
    if (d2 < best || (d2 == best && item.order < bestOrder))
      if (alive(item.order)) {
        best = d2;
        bestOrder = item.order;
      }
  }
}

void TargetIndex::scanLate(Vec3 at, float min2, float max2, float& best, uint32_t& bestOrder) const {
  for (uint32_t order : late_) {
    const Vec3 d = positions_[order] - at;
    const float d2 = glm::dot(d, d);
    if (d2 >= min2 && d2 <= max2 && (d2 < best || (d2 == best && order < bestOrder)) && alive(order)) {
      best = d2;
      bestOrder = order;
    }
  }
}

Object* TargetIndex::nearest(Vec3 at, float bandMin, float bandMax) const {
  const float min2 = bandMin * bandMin, max2 = bandMax * bandMax;
  float best = std::numeric_limits<float>::infinity();
  uint32_t bestOrder = std::numeric_limits<uint32_t>::max();
  if (!items_.empty()) {
    const int c[3] = {cellOf(at.x, 0), cellOf(at.y, 1), cellOf(at.z, 2)};
    int reach = 0;
    // The last ring needed is the one that touches the farthest grid side: from cell 3 of 11 that
    // is max(3, 7) = 7.
    for (int a = 0; a < 3; ++a) reach = std::max({reach, c[a], dims_[a] - 1 - c[a]});
    for (int r = 0; r <= reach; ++r) {
      if (r > 0) {
        // Everything from ring r outwards lies beyond the box of the rings inside it.
        float bound = std::numeric_limits<float>::infinity();
        for (int a = 0; a < 3; ++a) {
          const float lo = origin_[a] + static_cast<float>(c[a] - (r - 1)) * cell_;
          const float hi = origin_[a] + static_cast<float>(c[a] + r) * cell_;
          // With origin 0, cell size 10 and x = 13, the box before ring 1 spans 10 to 20, so the
          // bound is at most 3. A point outside the box gives 0, which keeps the search going.
          bound = std::min(bound, std::max(0.0f, std::min(at[a] - lo, hi - at[a])));
        }
        if (lowerSlack(bound * bound) > best) break;
      }
      const int z0 = std::max(c[2] - r, 0), z1 = std::min(c[2] + r, dims_[2] - 1);
      const int y0 = std::max(c[1] - r, 0), y1 = std::min(c[1] + r, dims_[1] - 1);
      const int x0 = std::max(c[0] - r, 0), x1 = std::min(c[0] + r, dims_[0] - 1);
      for (int z = z0; z <= z1; ++z)
        for (int y = y0; y <= y1; ++y) {
          // On the ring's outer z or y faces the whole x row is new; elsewhere only its two end
          // cells are, as the inner ones belong to earlier rings. Ring 0 counts as a face, so the
          // centre cell is scanned once.
          const bool shell = std::abs(z - c[2]) == r || std::abs(y - c[1]) == r;
          if (shell) {
            for (int x = x0; x <= x1; ++x) scanCell(x, y, z, at, min2, max2, best, bestOrder);
          } else {
            if (c[0] - r >= 0) scanCell(c[0] - r, y, z, at, min2, max2, best, bestOrder);
            if (r > 0 && c[0] + r < dims_[0]) scanCell(c[0] + r, y, z, at, min2, max2, best, bestOrder);
          }
        }
    }
  }
  scanLate(at, min2, max2, best, bestOrder);
  // The largest order number stands for no hit.
  return bestOrder == std::numeric_limits<uint32_t>::max() ? nullptr : refs_[bestOrder].get();
}

}  // namespace bolt::world
