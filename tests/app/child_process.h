#pragma once
// Runs the real boltcity executable for the app tests: whole runs and live driver sessions.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace bolt::test {

/// What a finished run left: its exit code (-1 when it was killed) and its two streams.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Runs boltcity with `args`, `input` on its standard input and `env` ("NAME=value") added
/// to the environment; kills it after `timeout`.
RunResult runBoltcity(const std::vector<std::string>& args, const std::string& input = "",
                      const std::vector<std::string>& env = {},
                      std::chrono::seconds timeout = std::chrono::seconds(60));

/// Runs `/bin/sh -c script` the same way, with nothing on its standard input; for command
/// lines as a reader would type them. A timeout kills everything the script started.
RunResult runShell(const std::string& script, const std::vector<std::string>& env = {},
                   std::chrono::seconds timeout = std::chrono::seconds(120));

/// A live `boltcity --headless --drive` session: one command line in, one answer line out.
class DriverSession {
 public:
  explicit DriverSession(const std::vector<std::string>& extraArgs = {});
  ~DriverSession();
  DriverSession(const DriverSession&) = delete;
  DriverSession& operator=(const DriverSession&) = delete;

  /// Sends one line and returns the answer line; "" when none came in time or the process ended.
  std::string ask(const std::string& line);
  /// Closes standard input and waits; the exit code (-1 when it had to be killed).
  int finish();
  std::string errText() const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  std::string pending_;
  int exitCode_ = -1;
};

/// The executable and the source tree's content folder, as the build passes them in.
std::string boltcityPath();
std::filesystem::path contentDir();

}  // namespace bolt::test
