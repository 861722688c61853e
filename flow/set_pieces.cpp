/*
 * Runs two timed coroutines, each launched by its component's start(), which switch scene objects
 * on or off after fixed waits.
 */
#include "flow/set_pieces.h"

#include "base/scene_refs.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::flow {

void level1::start() { startSequence(reveal()); }

Sequence level1::reveal() {
  co_await wait(8.0f);
  for (const ObjectRef& r : {Enemies, Health, Power1, Power2}) base::setShown(r, true);
}

void level1::reflect() {
  Registry::get()
      .type<level1>("level1")
      .field("Enemies", &level1::Enemies)
      .field("Health", &level1::Health)
      .field("Power1", &level1::Power1)
      .field("Power2", &level1::Power2);
}

void LevelConditio4::start() { startSequence(handOver()); }

Sequence LevelConditio4::handOver() {
  co_await wait(3.5f);
  // No wait separates these two calls, so the bombs swap in one step.
  base::setShown(Bomb, true);
  base::setShown(BombinHand, false);
  // Counts from the end of the first wait, so Man is hidden about 13.5 s after start.
  co_await wait(10.0f);
  base::setShown(Man, false);
}

void LevelConditio4::reflect() {
  Registry::get()
      .type<LevelConditio4>("LevelConditio4")
      .field("Bomb", &LevelConditio4::Bomb)
      .field("BombinHand", &LevelConditio4::BombinHand)
      .field("Man", &LevelConditio4::Man);
}

}  // namespace bolt::flow
