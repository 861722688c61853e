/*
 * Answers level questions from a rule's own list or from fixed ranges per hero.
 */
#include "base/level_rules.h"

#include <algorithm>

namespace bolt::base {

bool LevelRule::holdsOn(int level) const { return std::ranges::find(levels, level) != levels.end(); }

bool showsHardNotice(int hero, int level) {
  if (hero == 0) return level >= 11 && level <= 39;
  if (hero == 1) return level >= 26 && level <= 39;
  // Hero 2 and unknown heroes never get the notice.
  return false;
}

}  // namespace bolt::base
