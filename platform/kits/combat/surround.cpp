/*
 * Hands out numbered standing places on rings around a target and turns a number into an angle or
 * a position. Numbers run on from ring to ring, so a single int names both ring and slot, and
 * ringOf recovers the ring. claim and closeIn choose through roomiest and nearestFree, and take
 * and release keep each ring's flags, its free count and the total in step. follow moves the
 * centre of the outer rings and should run before positionOf in a frame. SurroundPlace wraps one
 * claimed number, so that it is given back.
 */
#include "platform/kits/combat/surround.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace bolt::kits::combat {

namespace {
constexpr float kTwoPi = 6.28318530718f;
// How far, in spacings, the centre of the outer rings may trail the target, and how far the
// first outer ring is from that centre: never nearer the target than the innermost ring's
// fighters need.
constexpr float kTrail = 3.0f;
// At full trail an outer place can come within 5 - 3 = 2 spacings of the target, still one spacing
// outside the innermost ring.
constexpr float kFirstOuterRing = 5.0f;
}  // namespace

// The floor of 0.1 keeps the spacing above zero, as ring() divides by it.
Surround::Surround(ObjectRef target, float spacing) : target_(target), spacing_(std::max(spacing, 0.1f)) {}

Surround::Ring& Surround::ring(int index) {
  // Rings are built in order, since each one's first number follows the last of the ring before.
  // Ring 0 has floor(6.28) = 6 places, 0 to 5; ring 1, at five spacings, has floor(31.4) = 31,
  // from 6 to 36; ring 2 starts at 37.
  while (static_cast<int>(rings_.size()) <= index) {
    const int k = static_cast<int>(rings_.size());
    Ring r;
    r.radius = spacing_ * (k == 0 ? 1.0f : kFirstOuterRing + static_cast<float>(k - 1));
    r.first = rings_.empty() ? 0 : rings_.back().first + static_cast<int>(rings_.back().taken.size());
    const int count = std::max(1, static_cast<int>(std::floor(kTwoPi * r.radius / spacing_)));
    r.taken.assign(static_cast<size_t>(count), 0);
    r.free = count;
    rings_.push_back(std::move(r));
  }
  return rings_[static_cast<size_t>(index)];
}

float Surround::angleOf(const Ring& r, int index, int ringIndex) const {
  const float step = kTwoPi / static_cast<float>(r.taken.size());
  // Every other ring is turned by half a step, so its places look through the gaps of the one inside.
  return step * (static_cast<float>(index) + (ringIndex % 2 ? 0.5f : 0.0f));
}

int Surround::roomiest() {
  // This ends because a newly added ring has at least one free place.
  int k = 0;
  while (ring(k).free == 0) ++k;
  return k;
}

int Surround::nearestFree(int ringIndex, float bearing) {
  Ring& r = ring(ringIndex);
  const int count = static_cast<int>(r.taken.size());
  const float step = kTwoPi / static_cast<float>(count);
  const float offset = ringIndex % 2 ? 0.5f : 0.0f;
  // Undoes angleOf: the half-step offset is taken off before rounding. On ring 1 a bearing of 0
  // gives -0.5, which rounds to -1 and wraps to slot 30 of 31.
  const int nearest = static_cast<int>(std::lround(bearing / step - offset));
  // Outward from the nearest place, alternately on either side.
  for (int d = 0; d <= count / 2; ++d)
    for (int i : {nearest + d, nearest - d}) {
      // The remainder of a negative number is negative in C++, so count is added before the second
      // one.
      const int index = ((i % count) + count) % count;
      if (!r.taken[static_cast<size_t>(index)]) return r.first + index;
    }
  // Going count / 2 slots to both sides has covered the whole ring, so it is full.
  return -1;
}

int Surround::take(int ringIndex, float bearing) {
  const int place = nearestFree(ringIndex, bearing);
  assert(place >= 0 && "take() on a full ring");
  // Fetched after nearestFree, which may add rings and so move the vector's storage.
  Ring& r = rings_[static_cast<size_t>(ringIndex)];
  r.taken[static_cast<size_t>(place - r.first)] = 1;
  --r.free;
  ++taken_;
  return place;
}

int Surround::claim(float bearing) { return take(roomiest(), bearing); }

void Surround::release(int place) {
  const int k = ringOf(place);
  if (k < 0) return;
  Ring& r = rings_[static_cast<size_t>(k)];
  uint8_t& t = r.taken[static_cast<size_t>(place - r.first)];
  // A place already free is left alone, so a second release does not count it twice.
  if (!t) return;
  t = 0;
  ++r.free;
  --taken_;
}

int Surround::closeIn(int place, float bearing) {
  const int k = ringOf(place);
  if (k < 0) return place;
  const int inner = roomiest();
  if (inner < k) {
    release(place);
    return take(inner, bearing);
  }
  // On its own ring: a free place nearer the side it stands on now, if there is one.
  const int nearer = nearestFree(k, bearing);
  // The remainder folds a difference into half a turn either way, so 350 and 10 degrees are 20
  // apart. On a tie the fighter stays where it is.
  if (nearer < 0 || std::abs(std::remainder(bearing - bearingOf(nearer), kTwoPi)) >=
                        std::abs(std::remainder(bearing - bearingOf(place), kTwoPi)))
    return place;
  release(place);
  return take(k, bearing);
}

int Surround::ringOf(int place) const {
  if (place < 0) return -1;
  // First numbers rise from ring to ring, so the first ring that ends beyond the place holds it.
  for (size_t k = 0; k < rings_.size(); ++k)
    if (place < rings_[k].first + static_cast<int>(rings_[k].taken.size())) return static_cast<int>(k);
  return -1;
}

void Surround::follow(Vec3 target) {
  target.y = 0;
  // The first call puts the centre right on the target; otherwise it would be dragged over from
  // the origin.
  if (!followed_) {
    centre_ = target;
    followed_ = true;
    return;
  }
  const Vec3 d = target - centre_;
  const float distance = glm::length(d);
  const float trail = kTrail * spacing_;
  // Moves just far enough to leave the trail distance: with spacing 2 the trail is 6, so a target
  // 10 away pulls the centre 4 closer.
  if (distance > trail) centre_ += d * (1.0f - trail / distance);
}

Vec3 Surround::positionOf(int place, Vec3 target) const {
  const Vec3 offset = offsetOf(place);
  // Until follow has run there is no centre to use, so outer places also stand around the target.
  if (ringOf(place) == 0 || !followed_) return target + offset;
  return Vec3(centre_.x, target.y, centre_.z) + offset;
}

Vec3 Surround::offsetOf(int place) const {
  const int k = ringOf(place);
  if (k < 0) return Vec3(0);
  const Ring& r = rings_[static_cast<size_t>(k)];
  const float a = angleOf(r, place - r.first, k);
  return {r.radius * std::sin(a), 0, r.radius * std::cos(a)};
}

float Surround::bearingOf(int place) const {
  const int k = ringOf(place);
  if (k < 0) return 0;
  const Ring& r = rings_[static_cast<size_t>(k)];
  return angleOf(r, place - r.first, k);
}

float Surround::halfStepOf(int place) const {
  const int k = ringOf(place);
  return k < 0 ? 0 : kTwoPi / static_cast<float>(rings_[static_cast<size_t>(k)].taken.size()) / 2;
}

void SurroundPlace::join(std::shared_ptr<Surround> surround, float bearing) {
  // The surround is passed by value, so rejoining the one already held cannot destroy it here.
  leave();
  surround_ = std::move(surround);
  if (surround_) index_ = surround_->claim(bearing);
}

void SurroundPlace::leave() {
  // The place goes back before the pointer is dropped, which may destroy the surround.
  if (surround_) surround_->release(index_);
  surround_.reset();
  index_ = -1;
}

void SurroundPlace::closeIn(float bearing) {
  if (surround_) index_ = surround_->closeIn(index_, bearing);
}

}  // namespace bolt::kits::combat
