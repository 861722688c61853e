/*
 * Starts programs with posix_spawn, feeds their standard input, collects what they write and
 * limits how long they may run. One-shot runs go through runProgram, which uses files in a
 * temporary folder for all three streams and reads the results once waitFor has returned. A live
 * session keeps two pipes open instead: ask writes a line and reads one back until finish closes
 * the input and waits. Both ways share spawnProgram, which sets up the child's environment and
 * descriptors.
 */
#include "tests/app/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace bolt::test {

namespace fs = std::filesystem;

std::string boltcityPath() { return BOLT_EXE; }
fs::path contentDir() { return BOLT_CONTENT_DIR; }

namespace {

// A file that cannot be opened reads as an empty string, not as an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An extra entry replaces the inherited one of the same name, so the child never sees both. The
// "=" is part of the comparison: "HOME=/t" drops the inherited HOME but keeps HOMEDIR.
std::vector<std::string> environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& x : extra)
      if (entry.substr(0, entry.find('=') + 1) == x.substr(0, x.find('=') + 1)) replaced = true;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The result points into the given strings, which must stay alive and unchanged while it is in
// use. The closing null is how exec-style calls find the end of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Spawns `argv` with fd 0/1/2 taken from the given descriptors (or opened files).
// With `ownGroup` the child leads a process group of its own, so that a timeout ends what it started too.
pid_t spawnProgram(std::vector<std::string> argv, const std::vector<std::string>& extraEnv, int in, int out,
                   const fs::path& errFile, bool ownGroup = false) {
  std::vector<std::string> env = environment(extraEnv);
  auto argp = pointers(argv);
  auto envp = pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A descriptor made by dup2 does not inherit close-on-exec, so 0 and 1 stay open in the child
  // while the originals, opened with O_CLOEXEC, vanish there.
  posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownGroup) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child's pid, which is what lets waitFor signal
    // it as -pid.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
  // Released before the result is checked, so the throw below leaks neither object.
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("posix_spawn failed for " + argv[0]);
  return pid;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int in, int out,
            const fs::path& errFile) {
  std::vector<std::string> argv{boltcityPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  return spawnProgram(std::move(argv), extraEnv, in, out, errFile);
}

// Gives the exit code, or -1 when the child ran out of time or died from a signal. ownGroup must
// match what the child was spawned with, since -pid names a group that exists only then.
int waitFor(pid_t pid, std::chrono::seconds timeout, bool ownGroup = false) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(ownGroup ? -pid : pid, SIGKILL);
      // The killed child still has to be reaped, or it would stay behind as a zombie.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

namespace {

RunResult runProgram(std::vector<std::string> argv, const std::string& input, const std::vector<std::string>& env,
                     std::chrono::seconds timeout, bool ownGroup = false) {
  TempDir dir;
  // Files instead of pipes: nothing can fill up and stall either side.
  std::ofstream(dir / "in") << input;
  // The stream above is a temporary that closes with its statement, so the whole input is in the
  // file by now.
  const int in = open((dir / "in").c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t pid = spawnProgram(std::move(argv), env, in, out, dir / "err", ownGroup);
  close(in);
  close(out);
  RunResult r;
  r.exitCode = waitFor(pid, timeout, ownGroup);
  r.out = slurp(dir / "out");
  r.err = slurp(dir / "err");
  return r;
}

}  // namespace

RunResult runBoltcity(const std::vector<std::string>& args, const std::string& input, const std::vector<std::string>& env,
                      std::chrono::seconds timeout) {
  std::vector<std::string> argv{boltcityPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(std::move(argv), input, env, timeout);
}

RunResult runShell(const std::string& script, const std::vector<std::string>& env, std::chrono::seconds timeout) {
  return runProgram({"/bin/sh", "-c", script}, "", env, timeout, /*ownGroup*/ true);
}

DriverSession::DriverSession(const std::vector<std::string>& extraArgs) {
  signal(SIGPIPE, SIG_IGN);  // a driver that died must fail the test, not kill it
  int in[2], out[2];
  // With O_CLOEXEC the child keeps only its copies on 0 and 1. If it also inherited the writing
  // end of its own input, it would never see that input end when finish closes it.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  std::vector<std::string> args{"--headless", "--drive", "--data-dir", (dir_ / "data").string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  pid_ = spawn(args, {}, in[0], out[1], dir_ / "err");
  // The child's ends are closed here too. While this process held out[1], a read after the child's
  // death would wait instead of reporting the end.
  close(in[0]);
  close(out[1]);
  toChild_ = in[1];
  fromChild_ = out[0];
}

DriverSession::~DriverSession() {
  if (pid_ > 0) finish();
}

std::string DriverSession::ask(const std::string& line) {
  const std::string text = line + "\n";
  if (write(toChild_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return "";
  // A hang detector, not a speed check: a long `advance` under the sanitizers on a two-core
  // machine that runs two such sessions at once takes tens of seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;) {
    // Bytes after the newline stay in pending_ for the next call: "a\nb" returns "a" and keeps
    // "b".
    if (auto nl = pending_.find('\n'); nl != std::string::npos) {
      std::string answer = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return answer;
    }
    // Worked out anew each round, so an answer that trickles in cannot stretch the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "";
    pollfd p{fromChild_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
    char buf[4096];
    const ssize_t n = read(fromChild_, buf, sizeof buf);
    if (n <= 0) return "";
    pending_.append(buf, static_cast<size_t>(n));
  }
}

// Closing the input tells the session to end. The output pipe stays open until the child is gone,
// so its last writes still have a reader. A second call returns the stored code, which lets the
// destructor follow an explicit finish.
int DriverSession::finish() {
  if (pid_ <= 0) return exitCode_;
  close(toChild_);
  exitCode_ = waitFor(pid_, std::chrono::seconds(30));
  close(fromChild_);
  pid_ = -1;
  return exitCode_;
}

std::string DriverSession::errText() const { return slurp(dir_ / "err"); }

}  // namespace bolt::test
