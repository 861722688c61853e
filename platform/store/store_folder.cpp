/*
 * Holds a process's claim on the data folder and renames a damaged file out of the way. The lock
 * is a file descriptor handed from one FolderLock to another by move, with -1 meaning no lock, so
 * a moved-from object closes nothing. moveAside picks a free name, renames the companions and then
 * the file, and ends in syncFolder.
 */
#include "platform/store/store_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include <fmt/format.h>

namespace bolt::store {

namespace fs = std::filesystem;

Result<FolderLock> FolderLock::acquire(const fs::path& file) {
  // Close-on-exec keeps a child program from inheriting the descriptor, which would hold the flock
  // after this process closed its own.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail(fmt::format("cannot open the lock file {}: {}", file.string(), std::strerror(errno)));
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved first because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return FolderLock(-1);
    return fail(fmt::format("cannot lock {}: {}", file.string(), std::strerror(err)));
  }
  return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool taken(const fs::path& p) {
  std::error_code ec;
  // Not following links makes a dangling link count as taken, so no rename replaces it.
  return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) { return fs::path(p.string() + std::string(suffix)); }

}  // namespace

Result<fs::path> moveAside(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + utcStamp();
  fs::path target = base;
  // A -wal alone also rules a name out: companions move first, so an interrupted move can leave
  // one there without its main file.
  for (int n = 2; taken(target) || taken(withSuffix(target, "-wal")); ++n) target = fmt::format("{}-{}", base, n);

  std::error_code ec;
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = withSuffix(file, suffix);
    if (!taken(companion)) continue;
    fs::rename(companion, withSuffix(target, suffix), ec);
    if (ec) return fail(fmt::format("cannot move {} aside: {}", companion.string(), ec.message()));
  }
  fs::rename(file, target, ec);
  if (ec) return fail(fmt::format("cannot move {} aside: {}", file.string(), ec.message()));
  syncFolder(file.parent_path());
  return target;
}

void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace bolt::store
