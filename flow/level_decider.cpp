#include "flow/level_decider.h"

#include "flow/progress_keys.h"
#include "flow/scene_refs.h"
#include "platform/core/registry.h"

namespace bolt::flow {

void LevelDecider::start() { setShown(element(LevelManagerSection, keys::story.get() - 1, "LevelDecider sections"), true); }

void LevelDecider::reflect() {
  Registry::get().type<LevelDecider>("LevelDecider").field("LevelManagerSection", &LevelDecider::LevelManagerSection);
}

}  // namespace bolt::flow
