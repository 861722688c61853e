#pragma once
// A generated city level for the navigation benchmarks: a 400 x 400 ground with 300 buildings
// on a street grid, the same every run.
#include <random>

#include "platform/nav/nav_build_input.h"

namespace bolt::bench {

inline constexpr float kCitySize = 400.0f;
inline constexpr int kBlocksX = 20, kBlocksZ = 15;  // 300 buildings

/// Ground slab plus one box building per block, each shifted and sized at random inside its
/// block so the streets between them stay at least 6 units wide.
inline nav::NavBuildInput cityLevel(unsigned seed = 7) {
  nav::NavBuildInput in;
  in.addBox({0, -0.5f, 0}, {kCitySize / 2, 0.5f, kCitySize / 2});
  std::mt19937 rng(seed);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  const float pitchX = kCitySize / kBlocksX, pitchZ = kCitySize / kBlocksZ;
  for (int bz = 0; bz < kBlocksZ; ++bz)
    for (int bx = 0; bx < kBlocksX; ++bx) {
      const float halfX = uniform(3.0f, pitchX / 2 - 3.0f), halfZ = uniform(3.0f, pitchZ / 2 - 3.0f);
      const float height = uniform(4.0f, 40.0f);
      const float cx = -kCitySize / 2 + (static_cast<float>(bx) + 0.5f) * pitchX + uniform(-1, 1) * (pitchX / 2 - 3.0f - halfX);
      const float cz = -kCitySize / 2 + (static_cast<float>(bz) + 0.5f) * pitchZ + uniform(-1, 1) * (pitchZ / 2 - 3.0f - halfZ);
      in.addBox({cx, height / 2, cz}, {halfX, height / 2, halfZ}, glm::angleAxis(glm::radians(uniform(-10, 10)), Vec3(0, 1, 0)));
    }
  return in;
}

}  // namespace bolt::bench
