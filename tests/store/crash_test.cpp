// The store survives a game killed at any moment: a child process counts "Score" up one
// commit per frame and is killed with SIGKILL at random moments, again and again, on one file.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/store/progress_store.h"
#include "platform/store/sqlite_backend.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace bolt::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// One run of store_child with its standard output on a pipe.
class Child {
 public:
  explicit Child(const fs::path& dir) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string exe = STORE_CHILD_EXE, folder = dir.string();
    char* argv[] = {exe.data(), folder.data(), nullptr};
    const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    fd_ = out[0];
    if (rc != 0) throw std::runtime_error("cannot start " + exe);
  }
  ~Child() {
    if (pid_ > 0) killNow();
    close(fd_);
  }

  /// Waits until the child has printed `count` whole lines (or gave up).
  bool waitForLines(size_t count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n')) < count) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0 || !readSome()) return false;
    }
    return true;
  }

  /// SIGKILL, then everything it printed before dying.
  std::vector<std::string> killNow() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    while (readSome()) {
    }
    std::vector<std::string> lines;
    std::istringstream in(text_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  bool readSome() {
    char buf[4096];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    text_.append(buf, static_cast<size_t>(n));
    return true;
  }
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string text_;
};

// Every restart must open the file as it is (nothing moved aside) with a value no lower than
// the last commit a child reported, and at most one above it: a commit can complete just
// before the kill, too late to be reported. Odd cycles kill during start-up and open, even
// cycles during the per-frame commits, once the child has reported its first one (so a busy
// machine cannot leave every kill in start-up).
TEST(StoreCrash, KilledAtRandomMomentsTwoHundredTimesTheStoreNeverLosesAReportedCommit) {
  TempDir dir;
  std::mt19937 random(20261223);
  int32_t floor = 0;  // the highest value known to be committed
  int reported = 0;
  for (int cycle = 0; cycle < 200; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    Child child(dir.path());
    const bool duringOpen = cycle % 2 == 1;
    if (!duringOpen) {
      ASSERT_TRUE(child.waitForLines(2, 20s)) << "the child did not open the store and commit";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random)));
    const std::vector<std::string> lines = child.killNow();

    if (!lines.empty()) {
      std::istringstream first(lines[0]);
      std::string word;
      int32_t opened = -1;
      first >> word >> opened;
      ASSERT_EQ(word, "open") << lines[0];
      ASSERT_GE(opened, floor) << "a reported commit was lost";
      ASSERT_LE(opened, floor + 1) << "a value appeared that was never written";
      floor = opened;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
      const int32_t value = std::stoi(lines[i]);
      ASSERT_EQ(value, floor + 1) << "each frame commits one more";
      floor = value;
      ++reported;
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
      ASSERT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
  }
  EXPECT_GT(reported, 100) << "the kills must land among commits, not only during start-up";

  Log log;
  log.echo = false;
  auto backend = store::SqliteBackend::open(dir.path(), log);
  ASSERT_TRUE(backend) << backend.error();
  auto s = store::ProgressStore::open(std::move(*backend), log);
  ASSERT_TRUE(s);
  EXPECT_GE((*s)->getInt("Score"), floor);
  EXPECT_LE((*s)->getInt("Score"), floor + 1);
  EXPECT_TRUE(log.lines().empty());
}

// The first start makes the file (on this kind of disk its syncs take tens of milliseconds); a
// kill at any moment of that must leave either no file or a whole one, never one that the next
// start takes for damaged.
TEST(StoreCrash, KilledWhileTheFirstStartMakesTheFileTheNextStartFindsNoDamage) {
  TempDir dir;
  std::mt19937 random(7);
  for (int cycle = 0; cycle < 36; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    const fs::path folder = dir / std::to_string(cycle);
    fs::create_directory(folder);
    {
      Child child(folder);
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 100000)(random)));
      child.killNow();
    }
    if (!fs::exists(folder / "progress.db")) continue;  // killed before the file was in place
    Log log;
    log.echo = false;
    auto backend = store::SqliteBackend::open(folder, log);
    ASSERT_TRUE(backend) << backend.error();
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  }
}

}  // namespace
}  // namespace bolt::test
