// The checker's rule that the level-number table and the level files agree.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include "tools/level_rules_check.h"

namespace datatest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int kCrateLevels[] = {2, 3};
constexpr bolt::base::LevelRule kCrate{"crate", "Crate", kCrateLevels};
// Covers the same levels as kCrate but names no set piece, so one set of files can run through
// both rules and this one has to stay silent.
constexpr bolt::base::LevelRule kNoSetPiece{"notice", "", kCrateLevels};

// The number becomes a two-digit file name, so 2 gives levels/level_02.json. A number left out of
// the list has no level file at all, which is how a missing level is set up.
std::map<int, bolt::tools::LevelContents> levels(std::initializer_list<std::pair<int, std::set<std::string, std::less<>>>> l) {
  std::map<int, bolt::tools::LevelContents> out;
  for (const auto& [n, types] : l) out[n] = {fmt::format("levels/level_{:02}.json", n), types};
  return out;
}

TEST(LevelRulesCheck, LevelNumbersComeFromTheFileName) {
  EXPECT_EQ(bolt::tools::levelNumberOf("levels/level_07.json"), 7);
  EXPECT_EQ(bolt::tools::levelNumberOf("levels/level_40.json"), 40);
  // 0 means the path is no numbered level, so level_0.json cannot stand for a level either.
  for (const char* other : {"levels/city.json", "levels/sample_level.json", "levels/level_x.json", "levels/level_.json",
                            "scenes/level_01.json", "levels/level_0.json"})
    EXPECT_EQ(bolt::tools::levelNumberOf(other), 0) << other;
}

TEST(LevelRulesCheck, AgreeingFilesAndUnlandedOrUnplacedRulesPass) {
  const bolt::base::LevelRule rules[] = {kCrate, kNoSetPiece};
  EXPECT_THAT(bolt::tools::levelRuleProblems(rules, levels({{1, {"Box"}}, {2, {"Crate"}}, {3, {"Box", "Crate"}}})), IsEmpty());
  // No level carries a crate yet: the set piece has not landed.
  EXPECT_THAT(bolt::tools::levelRuleProblems(rules, levels({{1, {"Box"}}, {2, {}}, {3, {}}})), IsEmpty());
}

TEST(LevelRulesCheck, ASetPieceOnTheWrongLevelOrMissingOnItsLevelIsNamed) {
  const bolt::base::LevelRule rules[] = {kCrate};
  EXPECT_THAT(bolt::tools::levelRuleProblems(rules, levels({{1, {"Crate"}}, {2, {"Crate"}}})),
              ElementsAre("levels/level_01.json: carries Crate, but the crate rule holds on levels 2, 3 only "
                          "(base/level_rules.h)",
                          "level 3: the crate rule holds on it, but there is no level file"));
  // The crate on level 2 is needed: with none on any level the rule counts as not landed yet, and
  // the missing one on level 3 would go unreported.
  EXPECT_THAT(bolt::tools::levelRuleProblems(rules, levels({{2, {"Crate"}}, {3, {"Box"}}})),
              ElementsAre("levels/level_03.json: the crate rule holds on this level, but the file carries no Crate"));
}

}  // namespace
}  // namespace datatest
