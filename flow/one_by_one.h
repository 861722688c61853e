#pragma once
// OneByOne: the one-by-one enemy activator, shown with the level's first kill.
#include "base/level_counters.h"
#include "platform/core/component.h"

namespace bolt::flow {

/// Reveals the next enemy group `E1` on the first kill: when an enemy defeat has set
/// `condition` (base::OneByOneShared) and `GameHandler.NOK` has reached 1, it shows `E1`, clears the flag and is done.
/// A count reached by a pick-up alone does not set the flag, so it shows nothing. "Reached", not
/// "equals": one swing that fells two enemies in the same step takes the counter from 0 to 2,
/// and a wave that waited for exactly 1 would never come, leaving the level unfinishable.
class OneByOne : public Component {
 public:
  ObjectRef E1;

  void update() override;

  static void reflect();

 private:
  bool revealed_ = false;
};

}  // namespace bolt::flow
