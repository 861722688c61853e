#pragma once
// The store's files in its data folder: the single-writer lock and moving damaged files aside.
#include <filesystem>

#include "platform/core/result.h"

namespace bolt::store {

/// An exclusive `flock` on a lock file, held for the life of the object (and released by the
/// kernel when the process dies, however it dies). Only one Bolt City writes to a folder.
class FolderLock {
 public:
  /// Opens (creating) `file` and tries the lock without waiting. An error only when the file
  /// cannot be opened; a lock held elsewhere gives an object whose `held()` is false.
  static Result<FolderLock> acquire(const std::filesystem::path& file);
  /// No lock, for a store that never writes.
  static FolderLock notHeld() { return FolderLock(-1); }
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();
  bool held() const { return fd_ >= 0; }

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

/// Renames `file` (a file or anything else in its place) to `<file>.damaged-<UTC yyyymmdd-hhmmss>`,
/// with "-2", "-3" … appended when that name is taken, and its -wal, -shm and -journal
/// companions to the new name plus the same suffixes. Companions go first, so that an
/// interrupted move never leaves a journal next to a file it does not belong to.
/// Returns the new name of `file`.
Result<std::filesystem::path> moveAside(const std::filesystem::path& file);

/// Makes renames and creations in `folder` survive a power cut; best effort.
void syncFolder(const std::filesystem::path& folder);

/// The companions SQLite keeps next to a database file.
inline constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

}  // namespace bolt::store
