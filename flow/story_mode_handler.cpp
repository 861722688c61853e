/*
 * Carries the chosen chapter into the next scene through a shared key.
 */
#include "flow/story_mode_handler.h"

#include "base/progress_keys.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace bolt::flow {

void StoryModeHandler::GotoLevelManagerScene(int StoryMode) {
  // Stored before the load is requested, so the next scene finds the new chapter.
  base::keys::story.set(StoryMode);
  engine().scenes().load("StorytoLevelManagerLoading");
}

void StoryModeHandler::reflect() {
  Registry::get().type<StoryModeHandler>("StoryModeHandler").op("GotoLevelManagerScene", &StoryModeHandler::GotoLevelManagerScene);
}

}  // namespace bolt::flow
