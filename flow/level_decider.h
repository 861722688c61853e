#pragma once
// LevelDecider: opens the level select on the section of the story chapter last chosen.
#include <vector>

#include "platform/core/component.h"

namespace bolt::flow {

/// Shows `LevelManagerSection`["story" - 1] when the level select starts ("story" default 1).
class LevelDecider : public Component {
 public:
  std::vector<ObjectRef> LevelManagerSection;

  void start() override;

  static void reflect();
};

}  // namespace bolt::flow
