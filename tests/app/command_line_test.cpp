// The command line and the script mode of the real executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/app/child_process.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Looks only for the option names, so the wording of the help may change freely. A new option has
// to be added to this list by hand.
TEST(CommandLine, HelpListsEveryOption) {
  const RunResult r = runBoltcity({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--help", "--headless", "--drive", "--script", "--scene", "--seed", "--frame-dt", "--data-dir",
                             "--content", "--run-seconds"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option << " missing from:\n" << r.out;
}

TEST(CommandLine, ExitCodesAndMessages) {
  TempDir tmp;
  std::ofstream(tmp / "ok.script") << "{\"cmd\": \"scene\", \"expect\": \"Sample\"}\n";
  const std::string data = (tmp / "data").string();
  // A row holds the arguments, the exit code and a piece of the expected error text. An empty
  // piece is found in every string, so the rows that succeed make no demand on standard error.
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string errContains;
  };
  // Bad options and failed start-ups both exit with 2. The frame delta is tried at zero, below
  // zero, too large and as a word; the long seed has 23 digits, more than 64 bits can hold.
  const Case cases[] = {
      {{"--headless", "--run-seconds", "0.2"}, 0, ""},
      {{"--run-seconds", "0"}, 0, ""},  // no display here (see below): the run goes on headless
      {{"--headless", "--scene", "Sample", "--script", (tmp / "ok.script").string()}, 0, ""},
      {{"--bogus"}, 2, "--bogus"},
      {{"--headless", "--frame-dt", "0"}, 2, "--frame-dt"},
      {{"--headless", "--frame-dt", "-0.5"}, 2, "--frame-dt"},
      {{"--headless", "--frame-dt", "1.5"}, 2, "--frame-dt"},
      {{"--headless", "--frame-dt", "fast"}, 2, "--frame-dt"},
      {{"--headless", "--run-seconds", "-1"}, 2, "--run-seconds"},
      {{"--headless", "--seed", "-3"}, 2, "--seed"},
      {{"--headless", "--seed", "99999999999999999999999"}, 2, "--seed"},
      {{"--headless", "--drive", "--script", (tmp / "ok.script").string()}, 2, "excludes"},
      {{"--headless", "--scene", "Nowhere"}, 2, "cannot load scene Nowhere"},
      {{"--headless", "--content", (tmp / "no-content").string()}, 2, "no-content"},
      {{"--headless", "--script", (tmp / "missing.script").string()}, 2, "cannot read script"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Each run gets a data folder inside the temporary one. It is added to a copy, so the failure
    // text below shows only the row's own arguments.
    args.insert(args.end(), {"--data-dir", data});
    // No display, so that no row opens a window even when the tests run under one.
    const RunResult r = runBoltcity(args, "", {"DISPLAY=", "WAYLAND_DISPLAY="});
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(r.exitCode, c.exitCode) << shown << "\nstderr:\n" << r.err;
    EXPECT_NE(r.err.find(c.errContains), std::string::npos) << shown << "\nstderr:\n" << r.err;
  }
}

// The scene's JSON breaks off in the middle of an object. No --scene is given, so the name in the
// message comes from build.json.
TEST(CommandLine, ABrokenStartSceneExitsWithTheLoadersMessage) {
  TempDir content;
  fs::create_directories(content / "scenes");
  std::ofstream(content / "build.json") << R"({"scenes": ["Broken"]})";
  std::ofstream(content / "scenes/Broken.json") << R"({"objects": [{"name": "A",)";
  const RunResult r = runBoltcity({"--headless", "--content", content.path().string(), "--data-dir", (content / "d").string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("cannot load scene Broken: scenes/Broken.json"), std::string::npos) << r.err;
}

// Covers the three places the folder can come from: the option, then XDG_DATA_HOME, then HOME. In
// the first run neither a nor a/b exists yet, so missing parents have to be made as well.
TEST(CommandLine, TheDataFolderIsCreated) {
  TempDir tmp;
  const RunResult byOption = runBoltcity({"--headless", "--run-seconds", "0", "--data-dir", (tmp / "a/b").string()});
  EXPECT_EQ(byOption.exitCode, 0) << byOption.err;
  EXPECT_TRUE(fs::is_directory(tmp / "a/b"));
  const RunResult byDefault = runBoltcity({"--headless", "--run-seconds", "0"}, "", {"XDG_DATA_HOME=" + (tmp / "xdg").string()});
  EXPECT_EQ(byDefault.exitCode, 0) << byDefault.err;
  EXPECT_TRUE(fs::is_directory(tmp / "xdg/boltcity"));
  // XDG_DATA_HOME is set to nothing, which replaces any value inherited from the tests' own
  // environment. An empty value counts as unset, so HOME decides.
  const RunResult byHome = runBoltcity({"--headless", "--run-seconds", "0"}, "", {"XDG_DATA_HOME=", "HOME=" + (tmp / "home").string()});
  EXPECT_EQ(byHome.exitCode, 0) << byHome.err;
  EXPECT_TRUE(fs::is_directory(tmp / "home/.local/share/boltcity"));
}

// The answers of a drive session fed from `input`, one JSON value per line.
std::vector<Json> drive(const std::vector<std::string>& args, const std::string& input) {
  // The end of the input ends the session with exit code 0, so callers need no quit command.
  // Json::parse throws on a line that is not JSON, which fails the calling test.
  TempDir tmp;
  std::vector<std::string> all{"--headless", "--drive", "--data-dir", (tmp / "d").string()};
  all.insert(all.end(), args.begin(), args.end());
  const RunResult r = runBoltcity(all, input);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<Json> answers;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
  return answers;
}

TEST(CommandLine, TheSeedMakesRandomPlacementRepeat) {
  const std::string sparkAndWhere =
      "{\"cmd\": \"call\", \"path\": \"/Panel/Button\", \"component\": \"SampleButton\", \"op\": \"Spark\"}\n"
      "{\"cmd\": \"get\", \"path\": \"/SampleSpark\", \"component\": \"Object\", \"field\": \"position\"}\n";
  auto where = [&](const char* seed) {
    const auto answers = drive({"--scene", "Sample", "--seed", seed}, sparkAndWhere);
    // The second answer holds the position. With any other number of answers the result is null,
    // which the array check below catches for the first run.
    return answers.size() == 2 ? answers[1]["value"] : Json();
  };
  const Json first = where("7");
  ASSERT_TRUE(first.is_array()) << first;
  // Each call is a new process, so an equal position comes from the seed and not from state left
  // by the earlier run.
  EXPECT_EQ(where("7"), first);
  EXPECT_NE(where("8"), first);
}

TEST(CommandLine, TheFrameDeltaSetsTheClock) {
  const auto answers = drive({"--frame-dt", "0.1"}, "{\"cmd\": \"advance\", \"seconds\": 1}\n{\"cmd\": \"time\"}\n");
  ASSERT_EQ(answers.size(), 2u);
  // advance answers with the number of frames it ran: 1 s at 0.1 s each.
  EXPECT_EQ(answers[0]["value"], 10);
  EXPECT_NEAR(answers[1]["value"]["time"].get<double>(), 1.1, 1e-5);  // the start-up frame and ten more
  EXPECT_EQ(answers[1]["value"]["frame"], 11);

  // Seconds become whole frames of the delta, which is stored as a float a little off the
  // decimal given: 0.7 is 0.69999999, so 1.4 s must still be 2 frames, not 3.
  struct Case {
    const char* frameDt;
    const char* seconds;
    int frames;
  };
  // A part of a frame counts as a whole one: 0.71 s at 0.7 gives 2 frames, and 0.35 s at 0.1 gives
  // 4. The other rows are whole multiples, where a tiny error in the stored delta must not add a
  // frame.
  const Case cases[] = {
      {"0.7", "1.4", 2}, {"0.7", "2.1", 3}, {"0.7", "0.71", 2}, {"0.1", "0.3", 3},
      {"0.1", "0.35", 4}, {"0.02", "0.1", 5}, {"0.016666668", "1", 60},
  };
  for (const Case& c : cases) {
    // The seconds are pasted in as text, so the program parses the very decimal written in the
    // table. The delta is a start-up option, so each row needs its own run.
    const auto run = drive({"--frame-dt", c.frameDt}, std::string("{\"cmd\": \"advance\", \"seconds\": ") + c.seconds + "}\n");
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(run[0]["value"], c.frames) << c.seconds << " s at " << c.frameDt;
  }
}

// Exit code 1 means that a line of the script failed, unlike the 2 for a script that cannot be
// read at all.
TEST(Script, StopsAtTheFirstFailureNamingItsLine) {
  TempDir tmp;
  struct Case {
    std::string script;
    int exitCode;
    size_t answers;
    std::string errContains;
  };
  const std::string scene = R"({"cmd": "scene", "expect": "Sample"})";
  // The number after the exit code counts the answers. A failing line still gets its answer, so
  // the second row expects two and its third line never runs. Comments and blank lines get none
  // but do count for the line number, hence ":3:" for the malformed line. After quit nothing more
  // is read, so the unknown command behind it does no harm. An empty script succeeds without any
  // answer.
  const Case cases[] = {
      {"# a comment\n\n" + scene + "\n   \n" + scene + "\n", 0, 2, ""},
      {scene + "\n" + R"({"cmd": "scene", "expect": "Elsewhere"})" + "\n" + scene + "\n", 1, 2, ":2: scene: expected \"Elsewhere\""},
      {"# comments and blank lines count as lines\n\n" + std::string("not json") + "\n" + scene + "\n", 1, 1, ":3: malformed JSON"},
      {R"({"cmd": "fly"})" "\n", 1, 1, ":1: unknown command 'fly'"},
      {scene + "\n" + R"({"cmd": "quit"})" + "\n" + R"({"cmd": "fly"})" + "\n", 0, 2, ""},
      {"", 0, 0, ""},
  };
  for (const Case& c : cases) {
    // Opening the file again empties it, so nothing of the row before is left in the script.
    std::ofstream(tmp / "run.script") << c.script;
    const RunResult r = runBoltcity(
        {"--headless", "--scene", "Sample", "--script", (tmp / "run.script").string(), "--data-dir", (tmp / "d").string()});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.script << "\nstderr:\n" << r.err;
    // Every answer ends in a newline, so counting newlines counts answers.
    EXPECT_EQ(static_cast<size_t>(std::count(r.out.begin(), r.out.end(), '\n')), c.answers) << c.script << "\n" << r.out;
    EXPECT_NE(r.err.find(c.errContains), std::string::npos) << c.script << "\nstderr:\n" << r.err;
  }
}

}  // namespace
}  // namespace bolt::test
