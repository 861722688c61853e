#pragma once
// Frame clock: scaled and unscaled deltas, the fixed step and the time scale.
#include <cstdint>

namespace bolt {

/// The engine's clock. Game code reads it; only the frame loop advances it.
struct Time {
  static constexpr float kFixedDelta = 0.02f;

  float timeScale = 1.0f;
  float fixedDeltaTime = kFixedDelta;
  /// A frame longer than this (a stall, a debugger) counts as this long.
  float maximumDeltaTime = 1.0f / 3.0f;

  float unscaledDeltaTime = 0;
  float scaledDeltaTime = 0;
  double time = 0;          ///< scaled seconds since start
  double unscaledTime = 0;  ///< real seconds since start
  double fixedTime = 0;     ///< scaled time of the last fixed step
  uint64_t frameCount = 0;
  bool inFixedStep = false;

  /// Scaled delta of the current pass: the fixed step inside fixed updates.
  float deltaTime() const { return inFixedStep ? fixedDeltaTime : scaledDeltaTime; }
};

}  // namespace bolt
