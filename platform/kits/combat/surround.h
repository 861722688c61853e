#pragma once
// Surround: the places around one target that the fighters chasing it stand on.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/types.h"

namespace bolt::kits::combat {

/// Rings of evenly spaced places around a target, so that a mob closes in around it instead of
/// piling onto it. The innermost ring, `spacing` from the target, is where fighters strike
/// from, and it moves with the target. The outer rings are where the rest wait their turn:
/// they stand around a centre that trails the target by up to three spacings (so a fight that
/// moves about does not make the whole mob shuffle with it), the first of them five spacings
/// from that centre and each further one `spacing` beyond the last. Neighbours stand about
/// `spacing` apart. A fighter holds one place at a time: the free one nearest the side it comes
/// from on the innermost ring with room. Rings are added as they fill. Angles are about the
/// vertical, 0 along +z and growing toward +x (as `atan2(x, z)`).
class Surround {
 public:
  Surround(ObjectRef target, float spacing);

  ObjectRef target() const { return target_; }
  float spacing() const { return spacing_; }

  /// Takes where the target stands now: the centre of the outer rings follows it once it is
  /// further away than it may trail.
  void follow(Vec3 target);
  /// Where a place is now, for a target standing at `target` (after `follow`).
  Vec3 positionOf(int place, Vec3 target) const;

  /// Takes the free place nearest `bearing` on the innermost ring with room; answers its number.
  int claim(float bearing);
  /// Gives the place back (a negative number is no place).
  void release(int place);
  /// Moves from `place` to the free place nearest `bearing` on the innermost ring with room
  /// when that ring is inside `place`'s, else to a free place on its own ring nearer `bearing`
  /// than `place` is (a fighter that has come round keeps to the side it is on); answers the
  /// place held afterwards.
  int closeIn(int place, float bearing);

  /// The ring of a place, 0 innermost.
  int ringOf(int place) const;
  /// The angle of a place about the centre of its ring, and half the angle to its neighbours.
  float bearingOf(int place) const;
  float halfStepOf(int place) const;
  /// Where a place is from the centre of its ring, across the ground.
  Vec3 offsetOf(int place) const;
  /// Places taken now.
  int taken() const { return taken_; }

 private:
  struct Ring {
    float radius = 0;
    int first = 0;  // number of its first place
    int free = 0;
    std::vector<uint8_t> taken;
  };

  Ring& ring(int index);
  /// The innermost ring with a free place (a new one when all are full).
  int roomiest();
  /// The free place of a ring nearest `bearing`, or -1 when it is full.
  int nearestFree(int ringIndex, float bearing);
  int take(int ringIndex, float bearing);
  float angleOf(const Ring& r, int index, int ringIndex) const;

  ObjectRef target_;
  float spacing_;
  std::vector<Ring> rings_;
  int taken_ = 0;
  Vec3 centre_{0};  // of the outer rings
  bool followed_ = false;
};

/// A fighter's hold on one place of a Surround, given back when it leaves or is destroyed. The
/// surround lives as long as some fighter holds a place in it.
class SurroundPlace {
 public:
  SurroundPlace() = default;
  SurroundPlace(const SurroundPlace&) = delete;
  SurroundPlace& operator=(const SurroundPlace&) = delete;
  ~SurroundPlace() { leave(); }

  /// Gives up any place held and takes one in `surround` for a fighter coming from `bearing`.
  void join(std::shared_ptr<Surround> surround, float bearing);
  void leave();
  /// Moves further in when there is room, or round to the side it stands on (`Surround::closeIn`).
  void closeIn(float bearing);

  const std::shared_ptr<Surround>& surround() const { return surround_; }
  bool around(const ObjectRef& target) const { return surround_ && surround_->target() == target; }
  int index() const { return index_; }
  int ring() const { return surround_ ? surround_->ringOf(index_) : -1; }

 private:
  std::shared_ptr<Surround> surround_;
  int index_ = -1;
};

}  // namespace bolt::kits::combat
