// The autopilot, at its default skill, completes every level with every hero.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/app/child_process.h"

namespace bolt::test {
namespace {

const std::regex kResultLine(
    R"(^autoplay: level (\d+) hero (\d) (completed|failed|timeout) kills \d+ coins -?\d+ stars \d time [0-9.]+ s health (-?\d+)/(\d+) revives (\d+)\n$)");

class EveryLevel : public testing::TestWithParam<int> {};

TEST_P(EveryLevel, CompletesWithEveryHero) {
  const int level = GetParam();
  for (int hero = 0; hero < 3; ++hero) {
    TempDir dir;
    const RunResult r = runBoltcity({"--headless", "--autoplay", "--data-dir", (dir / "data").string(), "--level",
                                     std::to_string(level), "--hero", std::to_string(hero)},
                                    "", {}, std::chrono::seconds(300));
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.out, m, kResultLine)) << "hero " << hero << " stdout:\n" << r.out;
    EXPECT_EQ(m[3], "completed") << r.out;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // A completed level leaves the hero standing, at most at its full health.
    EXPECT_GT(std::stoi(m[4]), 0) << r.out;
    EXPECT_LE(std::stoi(m[4]), std::stoi(m[5])) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, testing::Range(1, 41),
                         [](const testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

}  // namespace
}  // namespace bolt::test
