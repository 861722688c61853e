#pragma once
// The frame time the debug view shows: a smoothed frame length and the rate it makes.
#include <string>

namespace bolt::app {

/// Smooths the lengths of real frames exponentially: the figure reads steadily at any rate
/// and still follows a lasting change within a second or so at 60 frames a second.
class FrameTimer {
 public:
  /// One frame of `seconds` (real time); the first one sets the figure outright.
  void add(double seconds);
  double milliseconds() const { return ms_; }
  /// Frames a second at the smoothed length; 0 before the first frame.
  double fps() const { return ms_ > 0 ? 1000.0 / ms_ : 0.0; }

 private:
  static constexpr double kNewest = 0.05;  // the newest frame's share of the figure
  double ms_ = 0;
  bool started_ = false;
};

/// The debug view's line: "16.7 ms  60 fps  42 draw calls" (draw calls of the last frame).
std::string frameTimeText(const FrameTimer& timer, int drawCalls);

}  // namespace bolt::app
