#include "platform/core/log.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace bolt {

namespace {

// The previous file is kept for a bug report; a failure to move it (none there) changes nothing.
void moveAside(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::rename(file, std::filesystem::path(file) += ".1", ignored);
}

}  // namespace

void Log::write(LogLevel level, std::string line) {
  if (reachesStderr(level)) std::fprintf(stderr, "%s\n", line.c_str());
  if (file_) writeToFile(line);
  if (lines_.size() >= kKeep) lines_.erase(lines_.begin(), lines_.begin() + kKeep / 2);
  lines_.push_back(std::move(line));
}

bool Log::reachesStderr(LogLevel level) const {
  if (!echo) return false;
  return level == LogLevel::Warning || verbose || !file_;
}

Result<void> Log::openFile(const std::filesystem::path& file, std::uintmax_t limitBytes) {
  file_.reset();
  path_ = file;
  limit_ = limitBytes;
  return startFile();
}

Result<void> Log::startFile() {
  moveAside(path_);
  std::FILE* f = std::fopen(path_.c_str(), "w");
  if (!f) return fail(fmt::format("cannot write the log file {}: {}", path_.string(), std::strerror(errno)));
  std::setvbuf(f, nullptr, _IOLBF, 0);  // a crash must not lose the lines that led to it
  file_.reset(f);
  fileBytes_ = 0;
  return {};
}

void Log::writeToFile(const std::string& line) {
  if (fileBytes_ + line.size() + 1 > limit_ && fileBytes_ > 0) {
    file_.reset();
    if (!startFile()) return;  // the folder went away: the lines stay in memory and on stderr
  }
  std::fprintf(file_.get(), "%s\n", line.c_str());
  fileBytes_ += line.size() + 1;
}

}  // namespace bolt
