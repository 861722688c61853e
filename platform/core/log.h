#pragma once
// The game's log. Every line is kept for tests and the automation driver; where else it goes
// depends on its level: warnings always reach standard error, the chatter of normal play only
// while no log file takes it (or when asked to, `verbose`).
#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/result.h"

namespace bolt {

enum class LogLevel {
  Info,     ///< what normal play says about itself ("==> Enableing button", "Kills: 3")
  Warning,  ///< something is not as it should be: bad data, a missing service, a failed save
};

class Log {
 public:
  void write(LogLevel level, std::string line);
  /// A warning (or error) line.
  void write(std::string line) { write(LogLevel::Warning, std::move(line)); }
  /// Formats and writes a warning (or error) line.
  template <class... A>
  void print(fmt::format_string<A...> f, A&&... a) {
    write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  /// Formats and writes an informational line.
  template <class... A>
  void info(fmt::format_string<A...> f, A&&... a) {
    write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }

  /// From now on every line is written to `file` as well, and informational lines leave
  /// standard error (unless `verbose`). A file of that name from an earlier run is moved aside
  /// to `<file>.1` first; a file that reaches `limitBytes` is moved aside the same way and
  /// started again, so the two together stay bounded. On failure no file is written and
  /// informational lines go back to standard error.
  Result<void> openFile(const std::filesystem::path& file, std::uintmax_t limitBytes = kFileLimit);
  bool hasFile() const { return file_ != nullptr; }

  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  /// Off: nothing reaches standard error (tests that look at the kept lines instead).
  bool echo = true;
  /// On: informational lines reach standard error even while a file takes them.
  bool verbose = false;

  static constexpr std::uintmax_t kFileLimit = 8u << 20;

 private:
  bool reachesStderr(LogLevel level) const;
  void writeToFile(const std::string& line);
  Result<void> startFile();

  static constexpr size_t kKeep = 20000;  // older lines are dropped so long runs stay bounded
  std::vector<std::string> lines_;
  std::filesystem::path path_;
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, CloseFile> file_;
  std::uintmax_t fileBytes_ = 0;
  std::uintmax_t limit_ = kFileLimit;
};

}  // namespace bolt
