/*
 * Moves the object and counts presses from the input service, once per update.
 */
#include "app/samples/sample_mover.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"

namespace bolt::app {

void SampleMover::update() {
  auto* in = engine().service<input::Input>();
  // Without an input service the object stays put and both counts keep their values.
  if (!in) return;
  const Vec3 direction(in->axis("Horizontal"), 0, in->axis("Vertical"));
  // At full axis, speed 2 over a 0.5 s frame moves 1 unit.
  object().translate(direction * speed * engine().time().deltaTime());
  if (in->buttonDown("Jump")) ++jumps;
  if (in->keyDown("e")) ++uses;
}

void SampleMover::reflect() {
  Registry::get()
      .type<SampleMover>("SampleMover")
      .field("speed", &SampleMover::speed)
      .field("jumps", &SampleMover::jumps)
      .field("uses", &SampleMover::uses);
}

}  // namespace bolt::app
