#pragma once
// The one seedable random service; the same seed gives the same run on every machine.
#include <cstdint>

#include "platform/core/types.h"

namespace bolt {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) { setSeed(seed); }
  void setSeed(uint64_t seed);

  uint64_t next();
  /// Integer in [min, max) — max excluded, as the game's scripts expect; min when max <= min.
  int range(int min, int max);
  /// Float in [min, max].
  float range(float min, float max);
  /// Float in [0, 1].
  float value();
  Vec3 insideUnitSphere();
  Vec3 onUnitSphere();
  Quat rotation();

 private:
  uint64_t s_[4] = {};
};

}  // namespace bolt
