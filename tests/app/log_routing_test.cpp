// Where the real executable's log lines go: a windowed game keeps the chatter of play in its
// data folder and shows warnings on stderr; driven and headless runs keep everything on stderr.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/app/child_process.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;

// Runs the real executable on a small probe scene and counts known lines in its stderr, its stdout
// and the log file in its data folder. The first test goes through a table of run kinds and data
// folder states, and the second repeats a windowed run over one data folder to see how files are
// rotated. Both build the scene with writeProbeContent, which provokes exactly the two messages
// looked for here, so these texts must match what the game prints.
constexpr const char* kInfo = "TimeManager script is Ready.";
constexpr const char* kWarning = "SampleTicker on Ticker: interval must be above 0, got 0";
constexpr const char* kNoFile = "cannot write the log file";

// A DISPLAY that is set but empty counts as no display.
bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// A file that cannot be opened gives an empty string, so a missing log shows up as a count of 0.
std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Moves on by one character after each hit, so overlapping matches count too: "aa" is found twice
// in "aaa".
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One scene that says one informational line and one warning as it starts.
void writeProbeContent(const fs::path& dir) {
  // The folders come first because ofstream does not create them. Each temporary stream closes at
  // the end of its statement, so the files are complete before the game starts.
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({"scenes": ["Probe"]})";
  std::ofstream(dir / "scenes/Probe.json") << R"({"objects": [
      {"name": "Clock", "components": [{"type": "TimeManager"}]},
      {"name": "Ticker", "components": [{"type": "SampleTicker", "fields": {"interval": 0}}]}]})";
}

// LogPathTaken puts folders where the log files belong, and ReadOnly takes away write permission
// on the data folder itself.
enum class Folder { Writable, LogPathTaken, ReadOnly };

// A windowed case plays the probe scene for a moment and ends with a screenshot.
enum class Run { Windowed, Headless, DrivenWithDisplay };

struct Case {
  const char* name;
  Run run;
  std::vector<std::string> args;
  Folder folder;
  bool infoOnStderr, logFile;
};

TEST(LogRouting, ByRunKind) {
  const Case cases[] = {
      {"windowed", Run::Windowed, {}, Folder::Writable, false, true},
      {"windowed --verbose", Run::Windowed, {"--verbose"}, Folder::Writable, true, true},
      {"windowed, the log file cannot be made", Run::Windowed, {}, Folder::LogPathTaken, true, false},
      {"windowed, a read-only data folder", Run::Windowed, {}, Folder::ReadOnly, true, false},
      {"headless", Run::Headless, {"--headless", "--run-seconds", "0.1"}, Folder::Writable, true, false},
      {"driven with a display", Run::DrivenWithDisplay, {"--drive"}, Folder::Writable, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Moves on to the next case instead of skipping the test, so the headless case still runs on a
    // machine without a display.
    if (c.run != Run::Headless && !haveDisplay()) {
      std::cout << "skipped without DISPLAY: " << c.name << "\n";
      continue;
    }
    // Root ignores the permission bits, so the log file would be created and the case's
    // expectations would not hold.
    if (c.folder == Folder::ReadOnly && geteuid() == 0) {
      std::cout << "skipped as root (every folder is writable): " << c.name << "\n";
      continue;
    }
    TempDir tmp;
    writeProbeContent(tmp / "content");
    const fs::path data = tmp / "data";
    fs::create_directories(data);
    if (c.folder == Folder::LogPathTaken) {
      // The inner folder keeps each blocking folder from being empty, so a plain remove or a
      // rename onto it fails as well as opening it as a file.
      fs::create_directories(data / "boltcity.log" / "in the way");
      fs::create_directories(data / "boltcity.log.1" / "in the way");
    }
    if (c.folder == Folder::ReadOnly) fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    std::vector<std::string> args{"--content", (tmp / "content").string(), "--data-dir", data.string()};
    // Each kind of run needs its own way to end: a windowed one gets the screenshot after 0.2 s,
    // the headless case carries --run-seconds, and the driven one is sent a quit command.
    if (c.run == Run::Windowed) args.insert(args.end(), {"--screenshot", (tmp / "shot.png").string(), "--after", "0.2"});
    args.insert(args.end(), c.args.begin(), c.args.end());

    // A windowed child unloads Mesa before its leak check runs (see screenshot_cli_test.cpp).
    const RunResult r = runBoltcity(args, c.run == Run::DrivenWithDisplay ? R"({"cmd": "quit"})" "\n" : "",
                                    {"ASAN_OPTIONS=detect_leaks=0"});
    // Restored before tmp goes out of scope, since entries cannot be removed from a folder without
    // write permission.
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(count(r.err, kWarning), 1) << "warnings always reach stderr:\n" << r.err;
    EXPECT_EQ(count(r.err, kInfo), c.infoOnStderr ? 1 : 0) << r.err;
    const bool unwritable = c.folder != Folder::Writable;
    // The headless and driven cases use a writable folder, so they expect no complaint even though
    // they leave no log file.
    EXPECT_EQ(count(r.err, kNoFile), unwritable ? 1 : 0) << "said once when the file cannot be made:\n" << r.err;
    EXPECT_EQ(r.out.find(kInfo), std::string::npos) << "log lines never reach stdout";
    const fs::path file = data / "boltcity.log";
    // Asks for a regular file, because in the LogPathTaken case something does exist at this path:
    // the folder made above.
    EXPECT_EQ(fs::is_regular_file(file), c.logFile);
    if (c.logFile) {
      const std::string logged = slurp(file);
      EXPECT_EQ(count(logged, kInfo), 1) << logged;
      EXPECT_EQ(count(logged, kWarning), 1) << logged;
    }
  }
}

// A second windowed run starts its file afresh and keeps the one before as boltcity.log.1.
TEST(LogRouting, EachWindowedRunStartsItsOwnFile) {
  if (!haveDisplay()) GTEST_SKIP() << "no DISPLAY: run under Xvfb (scripts/test starts one)";
  TempDir tmp;
  writeProbeContent(tmp / "content");
  const fs::path data = tmp / "data";
  const std::vector<std::string> args{"--content", (tmp / "content").string(), "--data-dir", data.string(),
                                      "--screenshot", (tmp / "shot.png").string(), "--after", "0.1"};
  // Three runs are the fewest that show the old file being replaced: the third must overwrite
  // boltcity.log.1 and not start a boltcity.log.2. A file that was appended to would hold the
  // informational line more than once.
  for (int run = 0; run < 3; ++run) ASSERT_EQ(runBoltcity(args, "", {"ASAN_OPTIONS=detect_leaks=0"}).exitCode, 0);
  EXPECT_EQ(count(slurp(data / "boltcity.log"), kInfo), 1);
  EXPECT_EQ(count(slurp(data / "boltcity.log.1"), kInfo), 1);
  EXPECT_FALSE(fs::exists(data / "boltcity.log.2"));
}

}  // namespace
}  // namespace bolt::test
