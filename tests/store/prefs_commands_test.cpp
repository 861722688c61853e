// prefs.get, prefs.set and prefs.has through the real executable, across restarts on one data
// folder, next to a store that another process holds, and with a folder that cannot hold one.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/store/progress_service.h"
#include "tests/app/child_process.h"
#include "tests/app/driver_steps.h"
#include "tests/support/temp_dir.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;

/// One whole `boltcity --headless --drive` run on `dataDir`: every step's command as input (the
/// end of input quits), then each answer checked in order.
void runSession(const fs::path& dataDir, const std::vector<Step>& steps) {
  // The whole input is built before the process starts, so a step cannot depend on an earlier
  // answer. Each command must stay on one line, because answers are matched to steps by position
  // alone.
  std::string input;
  for (const Step& s : steps) input += s.command + "\n";
  const RunResult r = runBoltcity({"--headless", "--drive", "--data-dir", dataDir.string()}, input);
  // ASSERT_EQ returns from the enclosing function when it fails, which is why this helper returns
  // void. A run that ended badly stops here, before its missing answers are reported as wrong
  // ones.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::istringstream out(r.out);
  runSteps(
      [&](const std::string&) {
        // The command passed in is ignored because it has already been sent; each call just takes
        // the next output line. When the output runs out, the line stays empty and the step is
        // checked against that.
        std::string line;
        std::getline(out, line);
        return line;
      },
      steps, [&] { return "stderr:\n" + r.err; });
}

// Two processes run one after the other on the same folder, so whatever the second one reads must
// have come from disk. "Mixed" is set after the only advanced frame, so its value depends on the
// save made when the first run quits, while "Score" is already pending when that frame ends.
TEST(PrefsCommands, ValuesSetInOneRunAreReadInTheNext) {
  TempDir dir;
  runSession(dir / "data", {
    // a first start: only the hero ownership is there
    {R"({"cmd": "prefs.has", "key": "Score"})", true, "false"},
    {R"({"cmd": "prefs.get", "key": "itemt1", "type": "int"})", true, "1"},
    {R"({"cmd": "prefs.get", "key": "Score", "type": "int"})", true, "0"},
    {R"({"cmd": "prefs.get", "key": "story", "type": "int", "default": 1})", true, "1"},
    {R"({"cmd": "prefs.get", "key": "Textname", "type": "string"})", true, R"("")"},
    {R"({"cmd": "prefs.set", "key": "Score", "int": 120})", true, ""},
    {R"({"cmd": "prefs.set", "key": "PlayerX", "float": 1.25})", true, ""},
    {R"({"cmd": "prefs.set", "key": "Textname", "string": "Player One"})", true, ""},
    {R"({"cmd": "advance", "frames": 1})", true, "1"},
    {R"({"cmd": "prefs.set", "key": "Mixed", "int": 4})", true, ""},
    {R"({"cmd": "prefs.set", "key": "Mixed", "string": "four"})", true, ""},
    {R"({"cmd": "prefs.get", "key": "Score", "type": "int"})", true, "120"},
    {R"({"cmd": "prefs.get", "key": "PlayerX", "type": "float"})", true, "1.25"},
    // a value read as another type answers the default
    {R"({"cmd": "prefs.get", "key": "PlayerX", "type": "int", "default": 3})", true, "3"},
    {R"({"cmd": "prefs.get", "key": "Mixed", "type": "int"})", true, "0"},
    {R"({"cmd": "prefs.get", "key": "Textname", "type": "float", "default": -1.5})", true, "-1.5"},
    {R"({"cmd": "prefs.get", "key": "score", "type": "int", "default": -1})", true, "-1"},
    // bad arguments change nothing
    {R"({"cmd": "prefs.set", "key": "Score", "int": 2.5})", false, "whole number"},
    {R"({"cmd": "prefs.set", "key": "Score", "int": 3000000000})", false, "out of range for a 32-bit int"},
    {R"({"cmd": "prefs.set", "key": "Score", "int": "7"})", false, "\"int\" must be a whole number"},
    {R"({"cmd": "prefs.set", "key": "Score", "int": 7, "string": "7"})", false, "exactly one of"},
    {R"({"cmd": "prefs.set", "key": "Score"})", false, "exactly one of"},
    {R"({"cmd": "prefs.set", "key": "PlayerX", "float": 1e39})", false, "out of range for a 32-bit float"},
    {R"({"cmd": "prefs.set", "int": 1})", false, "missing argument \"key\""},
    {R"({"cmd": "prefs.get", "key": "Score", "type": "bool"})", false, "\"type\" must be"},
    {R"({"cmd": "prefs.get", "key": "Score"})", false, "missing argument \"type\""},
    {R"({"cmd": "prefs.get", "key": "Score", "type": "int", "default": "zero"})", false, "\"default\""},
    {R"({"cmd": "prefs.get", "key": "Score", "type": "string", "default": 0})", false, "\"default\" must be a string"},
    {R"({"cmd": "prefs.has", "key": 5})", false, "\"key\" must be a string"},
    {R"({"cmd": "prefs.get", "key": "Score", "type": "int"})", true, "120"},
  });
  // Nothing is set in this run. "Mixed" must come back as the string "four", the later of its two
  // writes, and the empty log list shows that the store opened without a complaint.
  runSession(dir / "data", {
    {R"({"cmd": "prefs.has", "key": "Score"})", true, "true"},
    {R"({"cmd": "prefs.get", "key": "Score", "type": "int"})", true, "120"},
    {R"({"cmd": "prefs.get", "key": "PlayerX", "type": "float"})", true, "1.25"},
    {R"({"cmd": "prefs.get", "key": "Textname", "type": "string"})", true, R"("Player One")"},
    {R"({"cmd": "prefs.get", "key": "Mixed", "type": "string"})", true, R"("four")"},
    {R"({"cmd": "prefs.get", "key": "itemt2", "type": "int"})", true, "1"},
    {R"({"cmd": "logs", "contains": "progress store"})", true, "[]"},
  });
}

// The test process plays the first game and keeps its store open while the child process plays the
// second. The child's value of 5 may live only in the child: neither the holder's cache nor the
// file may change from 120.
TEST(PrefsCommands, ASecondGameOnTheSameFolderReadsTheValuesButSavesNothing) {
  TempDir dir;
  Engine engine;
  engine.log().echo = false;
  // No seeds are passed, so the file holds no hero keys of its own. If "itemt1" turned up in it
  // later, the child would have written it.
  auto held = store::installProgressStore(engine, dir.path(), {});
  ASSERT_TRUE(held) << held.error();
  (*held)->setInt("Score", 120);
  // The child reads the file, not this process's memory, so 120 has to be committed before the
  // child starts.
  ASSERT_TRUE((*held)->flush());

  // The text is placed as it stands inside the expected JSON answer, so it relies on a folder path
  // with no characters that JSON would escape.
  const std::string message = "another Bolt City is using " + dir.path().string() + "; this run's progress will not be saved";
  runSession(dir.path(), {
    {R"({"cmd": "prefs.get", "key": "Score", "type": "int"})", true, "120"},
    {R"({"cmd": "prefs.set", "key": "Score", "int": 5})", true, ""},
    {R"({"cmd": "advance", "frames": 2})", true, "2"},
    {R"({"cmd": "prefs.get", "key": "Score", "type": "int"})", true, "5"},
    {R"({"cmd": "logs", "contains": "another Bolt City"})", true, "[\"" + message + "\"]"},
  });
  EXPECT_EQ((*held)->getInt("Score"), 120);
  // This drops only the test's own reference. The engine still shares the store, so the file stays
  // locked until the next line replaces the installed one.
  held->reset();
  store::installMemoryProgressStore(engine);  // lets the SQLite store go, and its lock

  Log log;
  log.echo = false;
  // Opening the store directly, without the install step and its seeds, shows exactly what is in
  // the file.
  auto backend = store::SqliteBackend::open(dir.path(), log);
  ASSERT_TRUE(backend) << backend.error();
  auto reopened = store::ProgressStore::open(std::move(*backend), log);
  EXPECT_EQ((*reopened)->getInt("Score"), 120);
  EXPECT_FALSE((*reopened)->has("itemt1")) << "the read-only run wrote not even its seeds";
}

// Three runs use the same blocked folder: one for the log lines, one to show that values work
// within a run, and one to show that nothing was carried over.
TEST(PrefsCommands, AFolderThatCannotHoldAStoreStillStartsWithAMemoryStore) {
  TempDir dir;
  const fs::path data = dir / "data";
  // A directory with the lock's name cannot be opened as a lock file, and this obstacle works for
  // every user, root included.
  fs::create_directories(data / "progress.lock");  // where the lock file must go
  // The output is searched for fragments rather than compared as a step, since only the blocked
  // name and the consequence matter here, not the full wording.
  const RunResult r = runBoltcity({"--headless", "--drive", "--data-dir", data.string()},
                                  R"({"cmd": "logs", "contains": "progress store"})" "\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("progress.lock"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("kept in memory and will not be saved"), std::string::npos) << r.out;

  // Seeds, writes and frames behave as usual on the memory store: the hero is owned, and 7 is
  // still there after a frame has ended.
  runSession(data, {
    {R"({"cmd": "prefs.get", "key": "itemt1", "type": "int"})", true, "1"},
    {R"({"cmd": "prefs.set", "key": "Score", "int": 7})", true, ""},
    {R"({"cmd": "advance", "frames": 1})", true, "1"},
    {R"({"cmd": "prefs.get", "key": "Score", "type": "int"})", true, "7"},
  });
  // The previous run's 7 went away with its process, so a new run finds no "Score" at all.
  runSession(data, {{R"({"cmd": "prefs.has", "key": "Score"})", true, "false"}});
  EXPECT_FALSE(fs::exists(data / "progress.db"));
}

}  // namespace
}  // namespace bolt::test
