// Saving through the real executable when the run is ended from outside or the data folder
// is hostile: signals, a reader that goes away, a folder that cannot be made, a full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/store/progress_service.h"
#include "tests/app/child_process.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace bolt::test {
namespace {

namespace fs = std::filesystem;

std::string setScore(int value) { return R"({"cmd": "prefs.set", "key": "Score", "int": )" + std::to_string(value) + "}\n"; }
const std::string kGetScore = R"({"cmd": "prefs.get", "key": "Score", "type": "int"})" "\n";

/// A `boltcity --headless --drive` run whose pipes and pid the test holds, so it can be
/// signalled or have its reader go away.
class LiveRun {
 public:
  explicit LiveRun(const fs::path& dataDir) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
    std::string exe = boltcityPath(), headless = "--headless", drive = "--drive", flag = "--data-dir",
                dir = dataDir.string();
    char* argv[] = {exe.data(), headless.data(), drive.data(), flag.data(), dir.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (int fd : {in[1], out[0]}) posix_spawn_file_actions_addclose(&actions, fd);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) != 0) throw std::runtime_error("spawn");
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~LiveRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    closeOutput();
    if (toChild_ >= 0) ::close(toChild_);
  }

  void send(const std::string& line) { ASSERT_EQ(::write(toChild_, line.data(), line.size()), static_cast<ssize_t>(line.size())); }
  /// The next answer line ("" when none came within 60 s).
  std::string answer() {
    std::string line;
    char c;
    pollfd fd{fromChild_, POLLIN, 0};
    while (::poll(&fd, 1, 60000) > 0 && ::read(fromChild_, &c, 1) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }
  void closeOutput() {
    if (fromChild_ >= 0) ::close(fromChild_);
    fromChild_ = -1;
  }
  /// The exit code, or -1 when it did not end by itself within 60 s (or a signal ended it).
  int exitCode() {
    int status = 0;
    for (int i = 0; i < 600; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
      if (::waitpid(pid_, &status, WNOHANG) != pid_) continue;
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return -1;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
};

int savedScore(const fs::path& dataDir) {
  const RunResult r = runBoltcity({"--headless", "--drive", "--data-dir", dataDir.string()}, kGetScore);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return std::stoi(r.out.substr(r.out.find("\"value\":") + 8));
}

// The value set is still pending when the signal comes (nothing advanced a frame after it).
TEST(Saving, AHeadlessRunToldToStopSavesItsLastValues) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    LiveRun run(dir.path());
    run.send(setScore(40 + signal));
    ASSERT_NE(run.answer().find("\"ok\":true"), std::string::npos);
    ASSERT_EQ(::kill(run.pid(), signal), 0);
    EXPECT_EQ(run.exitCode(), 128 + signal);
    EXPECT_EQ(savedScore(dir.path()), 40 + signal);
  }
}

TEST(Saving, AHeadlessRunWhoseReaderWentAwaySavesItsLastValues) {
  TempDir dir;
  LiveRun run(dir.path());
  run.send(setScore(41));
  ASSERT_NE(run.answer().find("\"ok\":true"), std::string::npos);
  run.closeOutput();
  run.send(setScore(42));  // its answer has nowhere to go
  EXPECT_EQ(run.exitCode(), 128 + SIGPIPE);
  EXPECT_EQ(savedScore(dir.path()), 42);
}

TEST(Saving, AFolderThatCannotBeMadeStartsInMemoryAndSaysSoOnce) {
  TempDir dir;
  std::ofstream(dir / "file") << "in the way";
  const fs::path data = dir / "file" / "data";
  const RunResult r = runBoltcity({"--headless", "--drive", "--data-dir", data.string()},
                                  setScore(7) + kGetScore + R"({"cmd": "advance", "frames": 2})" "\n" +
                                      R"({"cmd": "toasts"})" "\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("cannot create the data folder " + data.string()), std::string::npos) << r.err;
  EXPECT_NE(r.out.find(R"("value":7)"), std::string::npos) << r.out;
  const std::string toast = "Progress cannot be saved on this device";
  const auto first = r.out.find(toast);
  EXPECT_NE(first, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(toast, first + 1), std::string::npos) << "once";
}

/// Runs `script` with a tiny fresh file system of `kib` KiB mounted on `dir`, in a private user
/// and mount namespace; false when this machine allows none (the test then skips).
bool runOnTinyDisk(const fs::path& dir, int kib, const std::string& script, RunResult& result) {
  const std::string wrapped = "unshare -rm sh -c 'mount -t tmpfs -o size=" + std::to_string(kib) + "k tmpfs " +
                              dir.string() + " 2>/dev/null || exit 77; " + script + "'";
  result = runShell(wrapped);
  return result.exitCode != 77;
}

TEST(Saving, AFullDiskAtFirstStartLeavesNothingBehindAndSaysWhy) {
  TempDir dir;
  fs::create_directories(dir / "data");
  RunResult r;
  const std::string exe = boltcityPath(), data = (dir / "data").string();
  // The lock file is empty; the first page of the new store does not fit.
  if (!runOnTinyDisk(dir / "data", 4,
                     "dd if=/dev/zero of=" + data + "/fill bs=1k count=4 2>/dev/null; echo \"" +
                         R"({\"cmd\": \"toasts\"})" + "\" | " + exe + " --headless --drive --data-dir " + data +
                         "; echo exit $?; ls -a " + data,
                     r) ||
      r.out.find("exit ") == std::string::npos)
    GTEST_SKIP() << "no private tmpfs here: " << r.out << r.err;
  EXPECT_NE(r.out.find("exit 0"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.err.find("the disk is full"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("progress.db"), std::string::npos) << "nothing of the new file is left: " << r.out;
  EXPECT_NE(r.out.find("Progress cannot be saved"), std::string::npos) << r.out;
}

TEST(Saving, AFullDiskAtStartShowsTheSavedProgress) {
  TempDir dir, saved;
  {
    Engine engine;
    engine.log().echo = false;
    auto store = store::installProgressStore(engine, saved.path(), {});
    ASSERT_TRUE(store) << store.error();
    (*store)->setInt("Score", 7);
    ASSERT_TRUE((*store)->flush());
  }
  fs::create_directories(dir / "data");
  const std::string exe = boltcityPath(), data = (dir / "data").string();
  RunResult r;
  if (!runOnTinyDisk(dir / "data", 256,
                     "cp " + (saved / "progress.db").string() + " " + data + "/ && dd if=/dev/zero of=" + data +
                         "/fill bs=1k count=1024 2>/dev/null; echo \"" +
                         R"({\"cmd\": \"prefs.get\", \"key\": \"Score\", \"type\": \"int\"})" + "\" | " + exe +
                         " --headless --drive --data-dir " + data + "; echo exit $?",
                     r) ||
      r.out.find("exit ") == std::string::npos)
    GTEST_SKIP() << "no private tmpfs here: " << r.out << r.err;
  EXPECT_NE(r.out.find("exit 0"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.out.find(R"("value":7)"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.err.find("the saved progress is shown"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace bolt::test
