#include "app/register_types.h"

#include "app/samples/register_samples.h"

namespace bolt::app {

void registerAllTypes() {
  // Each folder of game components adds its own registration call here.
  registerSampleTypes();
}

}  // namespace bolt::app
