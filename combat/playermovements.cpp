/*
 * Gives the assigned rigidbody one push when the component starts; with no body assigned, start()
 * does nothing.
 */
#include "combat/playermovements.h"

#include "platform/core/registry.h"
#include "platform/physics/rigidbody.h"

namespace bolt::combat {

void playermovements::start() {
  if (physics::Rigidbody* body = rb.get()) body->AddForce(0, 400, 30);
}

void playermovements::reflect() {
  Registry::get().type<playermovements>("playermovements").field("rb", &playermovements::rb);
}

}  // namespace bolt::combat
