#pragma once
// The content checker: every scene, template and level file loaded the way the game would.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/level_rules.h"

namespace bolt::tools {

/// What one check of a content folder found.
struct ContentReport {
  int files = 0;
  /// One line per problem, each naming the file (and the JSON pointer where there is one).
  std::vector<std::string> problems;
};

/// Checks build.json, scenes/, templates/, levels/, sounds/ and animations/ of `contentRoot`
/// against the component types registered in this process. Scenes are built whole (includes,
/// template copies, every reference resolved); each template is also loaded as a prototype (the
/// one-root rule); each level is loaded on its own too, where references to objects of the
/// including scene read as null, so a level that no scene includes yet is still checked; each
/// sound definition is synthesised and each animation clip read. Asset addresses: template
/// ones must name a file, clip ones a sound definition or an animation clip; material ones get
/// only their form checked, as there is no catalogue of those to look them up in yet. The level
/// files must agree with the level-number `rules` (see level_rules_check.h).
ContentReport checkContent(const std::filesystem::path& contentRoot,
                           std::span<const base::LevelRule> rules = base::levelRules());

}  // namespace bolt::tools
