#include "app/samples/sample_ticker.h"

#include "platform/core/engine.h"

namespace bolt::app {

void SampleTicker::start() {
  if (interval <= 0) {
    // A zero interval would tick every frame, which is not what a designer meant.
    engine().log().print("SampleTicker on {}: interval must be above 0, got {}", object().name(), interval);
    return;
  }
  startSequence(tickOnGameTime());
  startSequence(tickOnRealTime());
}

// The sequences end with the object, so `this` outlives every resumption.
Sequence SampleTicker::tickOnGameTime() {
  for (;;) {
    co_await wait(interval);
    ++ticks;
  }
}

Sequence SampleTicker::tickOnRealTime() {
  for (;;) {
    co_await waitReal(interval);
    ++realTicks;
  }
}

void SampleTicker::reflect() {
  Registry::get()
      .type<SampleTicker>("SampleTicker")
      .field("interval", &SampleTicker::interval)
      .field("ticks", &SampleTicker::ticks)
      .field("realTicks", &SampleTicker::realTicks);
}

}  // namespace bolt::app
