#pragma once
// The desktop back-end of the progress store: one SQLite file in the data folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/store/store_backend.h"
#include "platform/store/store_folder.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bolt::store {

/// How the SQLite back-end opens its file; the defaults are the game's.
struct SqliteOptions {
  /// How long a commit waits for a write lock that something outside the game holds.
  int busyTimeoutMs = 100;
  /// Caps the file at this many pages (0: SQLite's own cap). A commit that would grow it
  /// further fails as a full disk does.
  int maxPageCount = 0;
};

/// `progress.db` in the data folder: one table key -> type + value, WAL journal and
/// `synchronous=FULL`, so a commit that returned survives a crash or a power cut. Opening
/// takes the folder's lock (`progress.lock`); when another process holds it, the values are
/// loaded read-only and commits are accepted but not written. A damaged file is moved aside
/// (see `moveAside`) and a fresh one is made. A file that can be read but not written (a
/// read-only file or folder, a lock that cannot be made, a full disk) is loaded the same
/// read-only way, so the saved progress still shows.
class SqliteBackend final : public StoreBackend {
 public:
  static constexpr const char* kFileName = "progress.db";
  static constexpr const char* kLockName = "progress.lock";

  /// Opens or creates the store in `dataDir` (which must exist). Damage, the read-only case
  /// and what was done about them are reported on `log`. An error when the folder or the
  /// file cannot be used at all: nothing could be read (no file, or a damaged one that cannot
  /// be moved aside) and nothing can be written.
  static Result<std::unique_ptr<SqliteBackend>> open(const std::filesystem::path& dataDir, Log& log,
                                                     const SqliteOptions& options = {});
  ~SqliteBackend() override;
  SqliteBackend(const SqliteBackend&) = delete;
  SqliteBackend& operator=(const SqliteBackend&) = delete;

  Result<std::vector<StoredEntry>> loadAll() override;
  Result<void> commit(std::span<const Change> batch) override;
  bool readOnly() const override { return !db_; }
  std::string describe() const override { return file_.string(); }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

  SqliteBackend(std::filesystem::path file, FolderLock lock);
  static Result<std::unique_ptr<SqliteBackend>> openWritable(const std::filesystem::path& file, FolderLock lock, Log& log,
                                                             const SqliteOptions& options);
  /// Another process holds the lock: its file is read, never written.
  static Result<std::unique_ptr<SqliteBackend>> openBeside(const std::filesystem::path& file, FolderLock lock, Log& log,
                                                           const SqliteOptions& options);
  /// Writing failed for `reason`: the saved values, read-only, or `reason` when none can be read.
  static Result<std::unique_ptr<SqliteBackend>> openReadOnly(const std::filesystem::path& file, Log& log,
                                                             const SqliteOptions& options, std::string reason);
  Result<void> prepareStatements();
  void rollback();

  std::filesystem::path file_;
  FolderLock lock_;
  Db db_;  // null in the read-only case: the values were loaded and the file let go
  Stmt begin_, upsert_, commit_, rollback_;
  std::optional<std::vector<StoredEntry>> loaded_;  // what open read, handed over by loadAll
};

}  // namespace bolt::store
