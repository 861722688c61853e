/*
 * Shows one section at start, turning the stored one-based story number into a list index: story 1
 * shows element 0.
 */
#include "flow/level_decider.h"

#include "base/progress_keys.h"
#include "base/scene_refs.h"
#include "platform/core/registry.h"

namespace bolt::flow {

void LevelDecider::start() { base::setShown(base::element(*this, LevelManagerSection, base::keys::story.get() - 1, "LevelDecider sections"), true); }

void LevelDecider::reflect() {
  Registry::get().type<LevelDecider>("LevelDecider").field("LevelManagerSection", &LevelDecider::LevelManagerSection);
}

}  // namespace bolt::flow
