/*
 * Keeps a smoothed frame length and formats it with the rate and the draw calls.
 */
#include "app/frame_timer.h"

#include <fmt/format.h>

namespace bolt::app {

void FrameTimer::add(double seconds) {
  const double ms = seconds * 1000.0;
  // With 16 ms held, a 36 ms frame adds 20 * 0.05 and gives 17 ms.
  ms_ = started_ ? ms_ + (ms - ms_) * kNewest : ms;
  started_ = true;
}

std::string frameTimeText(const FrameTimer& timer, int drawCalls) {
  return fmt::format("{:.1f} ms  {:.0f} fps  {} draw calls", timer.milliseconds(), timer.fps(), drawCalls);
}

}  // namespace bolt::app
