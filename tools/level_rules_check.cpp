/*
 * Compares the level-number table with what the level files really build, in both directions: set
 * pieces on levels outside their rule, and rule levels without their set piece. The caller keys
 * the files by the number read from their names.
 */
#include "tools/level_rules_check.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <charconv>

namespace bolt::tools {

int levelNumberOf(std::string_view file) {
  constexpr std::string_view kPrefix = "levels/level_", kSuffix = ".json";
  if (!file.starts_with(kPrefix) || !file.ends_with(kSuffix)) return 0;
  // The prefix takes 13 characters and the suffix 5, so "levels/level_07.json", 20 long, leaves
  // "07". The two cannot overlap, so the length never goes below zero.
  const std::string_view digits = file.substr(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size());
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole piece must be a number: "7b" stops early, an empty piece or an overflow sets `ec`,
  // and "-1" or "00" fails n > 0.
  return ec == std::errc{} && end == digits.data() + digits.size() && n > 0 ? n : 0;
}

std::vector<std::string> levelRuleProblems(std::span<const base::LevelRule> rules,
                                           const std::map<int, LevelContents>& levels) {
  std::vector<std::string> problems;
  for (const base::LevelRule& rule : rules) {
    if (rule.setPiece.empty()) continue;
    auto carries = [&](const LevelContents& l) { return l.componentTypes.contains(rule.setPiece); };
    bool landed = false;
    for (const auto& [n, l] : levels) landed = landed || carries(l);
    if (!landed) continue;
    for (const auto& [n, l] : levels) {
      if (carries(l) && !rule.holdsOn(n))
        problems.push_back(fmt::format("{}: carries {}, but the {} rule holds on levels {} only (base/level_rules.h)",
                                       l.file, rule.setPiece, rule.name, fmt::join(rule.levels, ", ")));
    }
    for (const int n : rule.levels) {
      auto it = levels.find(n);
      if (it == levels.end())
        problems.push_back(fmt::format("level {}: the {} rule holds on it, but there is no level file", n, rule.name));
      else if (!carries(it->second))
        problems.push_back(fmt::format("{}: the {} rule holds on this level, but the file carries no {}",
                                       it->second.file, rule.name, rule.setPiece));
    }
  }
  return problems;
}

}  // namespace bolt::tools
