// The autopilot plays real levels of "Main_Scene" headless, as `boltcity --autoplay` does.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "tests/app/child_process.h"

namespace bolt::test {
namespace {

const std::regex kResultLine(R"(^autoplay: level (\d+) hero (\d+) (completed|failed|timeout) kills (\d+) coins (-?\d+) stars (\d) time ([0-9.]+) s health (-?\d+)/(\d+) revives (\d+)\n$)");

RunResult autoplay(const TempDir& dir, const std::vector<std::string>& extra) {
  std::vector<std::string> args{"--headless", "--autoplay", "--data-dir", (dir / "data").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return runBoltcity(args, "", {}, std::chrono::seconds(240));
}

std::string tail(const std::string& text) { return text.substr(text.size() > 4000 ? text.size() - 4000 : 0); }

struct LevelAndHero {
  int level;
  int hero;
};

class AutoplayLevel : public testing::TestWithParam<LevelAndHero> {};

TEST_P(AutoplayLevel, Completes) {
  const auto [level, hero] = GetParam();
  TempDir dir;
  const RunResult r = autoplay(dir, {"--level", std::to_string(level), "--hero", std::to_string(hero)});
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.out, m, kResultLine)) << "stdout:\n" << r.out << "\nstderr tail:\n" << tail(r.err);
  EXPECT_EQ(m[1], std::to_string(level));
  EXPECT_EQ(m[2], std::to_string(hero));
  EXPECT_EQ(m[3], "completed") << tail(r.err);
  EXPECT_EQ(r.exitCode, 0);
  const int kills = std::stoi(m[4]), coins = std::stoi(m[5]), stars = std::stoi(m[6]);
  // Paid at completion, 100 a count; the fight may go on for the moments the result takes.
  EXPECT_GE(coins, 100);
  // A rocket strike pays 10 a hit on top (the tank column's rocket crosses the soldiers' lane).
  constexpr int kRocketStrikesAtMost = 5;
  // And a coin pays 20 when the hero walks over it: the trails (no level lays more than ten) and
  // the coin every fallen enemy leaves.
  constexpr int kTrailCoinsAtMost = 10;
  EXPECT_GE(kills * (100 + 20) + 10 * kRocketStrikesAtMost + 20 * kTrailCoinsAtMost, coins);
  EXPECT_GE(stars, 1);
  EXPECT_LE(std::stod(m[7]), 900.0);
  EXPECT_GT(std::stoi(m[8]), 0);
  EXPECT_LE(std::stoi(m[8]), std::stoi(m[9]));
  // Set pieces that leave a line of their own on the way: a goal kicked in the stadium shows
  // on its score board before the next kick.
  static const std::map<int, std::string> kSetPieceLines{{25, "the score board reads 1"}};
  if (auto line = kSetPieceLines.find(level); line != kSetPieceLines.end()) {
    EXPECT_NE(r.err.find(line->second), std::string::npos) << tail(r.err);
  }

  // What the line says is what the store kept.
  std::string asks;
  for (const std::string& key : {"Level" + std::to_string(level), "Stars" + std::to_string(level), std::string("Score")})
    asks += R"({"cmd": "prefs.get", "type": "int", "default": 0, "key": ")" + key + "\"}\n";
  const RunResult stored = runBoltcity({"--headless", "--drive", "--data-dir", (dir / "data").string()}, asks);
  EXPECT_EQ(stored.out, R"({"ok":true,"value":1})"
                        "\n"
                        R"({"ok":true,"value":)" +
                            std::to_string(stars) + "}\n" + R"({"ok":true,"value":)" + std::to_string(coins) + "}\n");
}

std::string levelAndHeroName(const testing::TestParamInfo<LevelAndHero>& p) {
  return "Level" + std::to_string(p.param.level) + "Hero" + std::to_string(p.param.hero);
}

// The designed levels with the robot: bomb, street fight, target car, rescue, keys, survival.
INSTANTIATE_TEST_SUITE_P(DesignedLevels, AutoplayLevel,
                         testing::Values(LevelAndHero{1, 0}, LevelAndHero{2, 0}, LevelAndHero{3, 0},
                                         LevelAndHero{4, 0}, LevelAndHero{7, 0}, LevelAndHero{14, 0}),
                         levelAndHeroName);

// Every hero through the bomb, the street fight, the first wave and the survival: the beast
// with its two bodies and the dragon play their own moves there.
INSTANTIATE_TEST_SUITE_P(EveryHero, AutoplayLevel,
                         testing::Values(LevelAndHero{5, 0}, LevelAndHero{1, 1}, LevelAndHero{2, 1},
                                         LevelAndHero{5, 1}, LevelAndHero{14, 1}, LevelAndHero{1, 2},
                                         LevelAndHero{2, 2}, LevelAndHero{5, 2}, LevelAndHero{14, 2}),
                         levelAndHeroName);

std::vector<LevelAndHero> everyHeroOn(std::initializer_list<int> levels) {
  std::vector<LevelAndHero> runs;
  for (int level : levels)
    for (int hero = 0; hero < 3; ++hero) runs.push_back({level, hero});
  return runs;
}

// Under the sanitizers a run takes five times as long: each set piece is played there by one
// hero in turn, and the optimised build plays it with all three (and every level with every
// hero in test_every_level).
std::vector<LevelAndHero> setPieceRuns(std::initializer_list<int> levels) {
  if (!BOLT_SANITIZED) return everyHeroOn(levels);
  std::vector<LevelAndHero> runs;
  for (int level : levels) runs.push_back({level, level % 3});
  return runs;
}

// The levels built round a set piece, with every hero (one in turn under the sanitizers): the
// target car, the markers from group to group, keys and the remote, blastable cars, tanks, the
// harbour's water, the armoured car, the box, the cage, the missile yard, the drone strike, the
// car chase, the wind yard, the stadium goal, demolition, guns, weapons, turrets, companions, the
// third bomb, respawners, the tank column, the gauntlet and the boss's drones; the story levels,
// whose panel waits for the player (2 and 5 already run with every hero above); the rescue, the
// two ambulances, the second bomb and the last stand.
INSTANTIATE_TEST_SUITE_P(SetPieces, AutoplayLevel,
                         testing::ValuesIn(setPieceRuns({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21,
                                                         22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                                                         38, 39, 40})),
                         levelAndHeroName);

TEST(Autoplay, GivingUpAtTheTimeLimitFailsWithOneLine) {
  TempDir dir;
  const RunResult r = autoplay(dir, {"--level", "2", "--autoplay-limit", "3"});
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.out, m, kResultLine)) << r.out;
  EXPECT_EQ(m[3], "timeout");
  EXPECT_EQ(m[7], "3.0");
  EXPECT_EQ(r.exitCode, 1);
}

// The pilot's hand follows the seed: one seed plays the same run twice, to the last word.
TEST(Autoplay, TheSameSeedGivesTheSameResultLine) {
  std::string lines[2];
  for (std::string& line : lines) {
    TempDir dir;
    line = autoplay(dir, {"--level", "3", "--hero", "1", "--seed", "7", "--autopilot-skill", "0.3"}).out;
  }
  EXPECT_TRUE(std::regex_match(lines[0], kResultLine)) << lines[0];
  EXPECT_EQ(lines[0], lines[1]);
}

TEST(Autoplay, LevelAndHeroOptionsAreCheckedAndStoredBeforeTheFirstScene) {
  TempDir dir;
  const std::string data = (dir / "data").string();
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case refused[] = {
      {{"--level", "0"}, "--level must be from 1 to 40, got 0"}, {{"--level", "41"}, "--level must be from 1 to 40"},
      {{"--hero", "3"}, "--hero must be from 0 to 2, got 3"},    {{"--hero", "-1"}, "--hero must be from 0 to 2"},
      {{"--level", "two"}, "--level"},                           {{"--autoplay", "--drive"}, "excludes"},
      {{"--autoplay-limit", "0"}, "--autoplay-limit"},
      {{"--autopilot-skill", "1.5"}, "--autopilot-skill must be from 0 to 1"},
      {{"--autopilot-skill", "-0.1"}, "--autopilot-skill must be from 0 to 1"},
  };
  for (const Case& c : refused) {
    std::vector<std::string> args{"--headless", "--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = runBoltcity(args);
    EXPECT_EQ(r.exitCode, 2) << c.args.front() << " " << c.args.back();
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
  const RunResult stored = runBoltcity({"--headless", "--data-dir", data, "--level", "40", "--hero", "2", "--drive"},
                                       R"({"cmd": "prefs.get", "key": "CurrentLevel", "type": "int"})"
                                       "\n"
                                       R"({"cmd": "prefs.get", "key": "CurrentItemInPlay", "type": "int"})"
                                       "\n");
  EXPECT_EQ(stored.out, "{\"ok\":true,\"value\":40}\n{\"ok\":true,\"value\":2}\n");
  const RunResult help = runBoltcity({"--help"});
  for (const char* option : {"--level", "--hero", "--autoplay", "--autoplay-limit", "--autopilot-skill", "--seed"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace bolt::test
