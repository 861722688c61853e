/*
 * Polls the shared kill count and defeat flag each frame, and shows `E1` once when both conditions
 * hold.
 */
#include "flow/one_by_one.h"

#include "base/level_counters.h"
#include "flow/game_handler.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::flow {

void OneByOne::update() {
  if (revealed_ || base::LevelCounters::NOK < 1 || !base::OneByOneShared::condition) return;
  if (Object* e = E1.get()) e->setActive(true);
  // The flag is shared, so clearing it uses up the signal; `revealed_` makes later updates return
  // early.
  base::OneByOneShared::condition = false;
  revealed_ = true;
}

void OneByOne::reflect() {
  Registry::get().type<OneByOne>("OneByOne").field("E1", &OneByOne::E1).staticField("condition", &base::OneByOneShared::condition, Lifetime::Run);
}

}  // namespace bolt::flow
