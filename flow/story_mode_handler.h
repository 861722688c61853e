#pragma once
// StoryModeHandler: the story chapter buttons that open the level select on their section.
#include "platform/core/component.h"

namespace bolt::flow {

/// `GotoLevelManagerScene(chapter)` stores "story" = chapter (1-based) and loads
/// "StorytoLevelManagerLoading"; the level select shows section "story" - 1.
class StoryModeHandler : public Component {
 public:
  void GotoLevelManagerScene(int StoryMode);

  static void reflect();
};

}  // namespace bolt::flow
