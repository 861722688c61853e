/*
 * Produces random integers, floats, vectors and rotations from one 256-bit state. Each public draw
 * ends in next(), which advances that state, so adding, removing or reordering draws changes all
 * the values that follow for the same seed.
 */
#include "platform/core/random.h"

#include <cmath>

namespace bolt {

// Advances `x` in place, so successive calls with one variable give different words.
static uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// `k` must be 1 to 63; at 0 the right shift would be by 64, which is undefined.
static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void Random::setSeed(uint64_t seed) {
  // The generator would be stuck at zero if all four words were zero. splitmix maps different
  // inputs to different outputs, so at most one word can be, even for seed 0.
  for (uint64_t& s : s_) s = splitmix(seed);
}

// xoshiro256**: small, fast, and the same sequence everywhere (unlike std distributions).
uint64_t Random::next() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow int. For range(-2, 3) the span is 5, the
  // remainder 0 to 4 and the result -2 to 2.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(next() % span));
}

// The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 reachable.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

Vec3 Random::insideUnitSphere() {
  for (;;) {
    // Draws from the enclosing cube until a point falls inside the sphere, so the number of draws
    // varies from call to call.
    const Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  for (;;) {
    const Vec3 p = insideUnitSphere();
    const float len = glm::length(p);
    // Points very near the centre are redrawn, as dividing by a length near zero gives no usable
    // direction.
    if (len > 1e-4f) return p / len;
  }
}

Quat Random::rotation() {
  // Shoemake's uniform random unit quaternion.
  const float u1 = value(), u2 = value() * glm::two_pi<float>(), u3 = value() * glm::two_pi<float>();
  // The squares of `a` and `b` add up to 1, so the quaternion has unit length before normalize,
  // which only removes rounding error.
  const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return glm::normalize(Quat(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

}  // namespace bolt
