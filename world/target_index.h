#pragma once
// TargetIndex: a grid over the tagged targets that answers the nearest-in-band choice exactly
// as a scan of every target does, without looking at most of them.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/types.h"

namespace bolt {
class Engine;
class Object;
}  // namespace bolt

namespace bolt::world {

/// The answer of one scan over `positions` in their order: the first of the nearest within
/// `bandMin`..`bandMax` (squared distances, no root), or nothing when none is in the band.
std::optional<uint32_t> nearestInBand(const std::vector<Vec3>& positions, Vec3 at, float bandMin, float bandMax);

/// Built from the active objects with one tag, in the order a scan finds them (creation
/// order), at the positions they have at that moment. Targets the scene gets later join with
/// `add` (they come last in a scan too); a target deactivated or removed since is skipped at
/// query time, as a scan no longer finds it. Rebuild when targets have moved (once per physics
/// step for moving targets). Answers are exactly a scan's: the band is inclusive, ties go to
/// the target found first.
class TargetIndex {
 public:
  void rebuild(Engine& engine, std::string_view tag);
  void rebuild(const std::vector<Object*>& targets);
  void add(Object& target);

  /// The target a nearest-in-band scan would pick from `at`; nothing when none is in the band.
  Object* nearest(Vec3 at, float bandMin, float bandMax) const;
  size_t size() const { return refs_.size(); }

 private:
  struct Item {
    Vec3 position;
    uint32_t order;
  };
  void build();
  int cellOf(float v, int axis) const;
  bool alive(uint32_t order) const;
  void scanCell(int cx, int cy, int cz, Vec3 at, float min2, float max2, float& best, uint32_t& bestOrder) const;
  void scanLate(Vec3 at, float min2, float max2, float& best, uint32_t& bestOrder) const;

  std::vector<ObjectRef> refs_;
  std::vector<Vec3> positions_;
  std::vector<Item> items_;             // grouped by cell, each cell in scan order
  std::vector<uint32_t> cellStart_;     // cells + 1 offsets into items_
  std::vector<uint32_t> late_;          // orders of targets added after the build
  Vec3 origin_{0};
  float cell_ = 1.0f;
  int dims_[3] = {1, 1, 1};
};

}  // namespace bolt::world
