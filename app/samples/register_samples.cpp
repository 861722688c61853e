/*
 * Calls the static reflect of all five sample components, the stall and the mover included, each
 * adding itself to the registry.
 */
#include "app/samples/register_samples.h"

#include "app/samples/sample_button.h"
#include "app/samples/sample_counter.h"
#include "app/samples/sample_mover.h"
#include "app/samples/sample_stall.h"
#include "app/samples/sample_ticker.h"

namespace bolt::app {

void registerSampleTypes() {
  SampleCounter::reflect();
  SampleTicker::reflect();
  SampleButton::reflect();
  SampleStall::reflect();
  SampleMover::reflect();
}

}  // namespace bolt::app
