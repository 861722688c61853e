#pragma once
// SampleTicker: timed sequences on game time and on real time side by side.
#include "platform/core/component.h"

namespace bolt::app {

/// Counts `interval`-second ticks twice: `ticks` on scaled game time (frozen while the time
/// scale is 0) and `realTicks` on real time (runs on through a pause). A sample of sequences.
class SampleTicker : public Component {
 public:
  float interval = 0.5f;
  int ticks = 0;
  int realTicks = 0;

  void start() override;

  static void reflect();

 private:
  Sequence tickOnGameTime();
  Sequence tickOnRealTime();
};

}  // namespace bolt::app
