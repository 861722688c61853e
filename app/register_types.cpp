#include "app/register_types.h"

#include "app/samples/register_samples.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/register_physics.h"

namespace bolt::app {

void registerAllTypes() {
  // Each folder of game components adds its own registration call here.
  registerSampleTypes();
  physics::registerPhysicsTypes();
  nav::registerNavTypes();
}

}  // namespace bolt::app
