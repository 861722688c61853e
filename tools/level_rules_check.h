#pragma once
// The content checker's rule that the level-number table and the level files agree.
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/level_rules.h"

namespace bolt::tools {

/// What one level file holds: its file (relative to the content root) and the type names of
/// every component it builds, template copies included.
struct LevelContents {
  std::string file;
  std::set<std::string, std::less<>> componentTypes;
};

/// The level number of a level file name ("levels/level_07.json" is 7), or 0 for other files.
int levelNumberOf(std::string_view file);

/// One line per disagreement: a level file that carries a rule's set piece on a level the rule
/// does not hold on, or a level the rule holds on whose file lacks it. A rule whose set piece
/// no level carries has not landed yet and is not checked.
std::vector<std::string> levelRuleProblems(std::span<const base::LevelRule> rules,
                                           const std::map<int, LevelContents>& levels);

}  // namespace bolt::tools
