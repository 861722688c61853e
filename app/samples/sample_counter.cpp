/*
 * Enters the counter and its two fields in the registry; the counting is done inline in the
 * header.
 */
#include "app/samples/sample_counter.h"

#include "platform/core/registry.h"

namespace bolt::app {

void SampleCounter::reflect() {
  Registry::get().type<SampleCounter>("SampleCounter").field("count", &SampleCounter::count).field("step", &SampleCounter::step);
}

}  // namespace bolt::app
