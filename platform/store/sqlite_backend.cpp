#include "platform/store/sqlite_backend.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <variant>

#include <fmt/format.h>

namespace bolt::store {

namespace fs = std::filesystem;

namespace {

// "Bolt" in the header's application id: a database without it is somebody else's.
constexpr int32_t kApplicationId = 0x426f6c74;
constexpr int kSchemaVersion = 1;

// The type column: what the value column holds.
enum TypeCode : int { kInt = 1, kFloat = 2, kString = 3 };

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using OwnedDb = std::unique_ptr<sqlite3, CloseDb>;
using OwnedStmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

/// Why a file could not be used; `damaged` when its content is the reason (then it is moved aside).
struct Failure {
  bool damaged;
  std::string message;
};

struct Opened {
  OwnedDb db;
  std::vector<StoredEntry> rows;
  int skipped = 0;  // rows with a type this build does not know
};

bool isDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// SQLite says "disk I/O error" for most failed writes; the system's own reason is the one a
// player can act on, and a full disk is said in plain words.
std::string sqlMessage(sqlite3* db, int rc) {
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int err = db ? sqlite3_system_errno(db) : 0;
  // SQLite reports a write that found no space as SQLITE_FULL and forgets the errno.
  if (err == ENOSPC || err == EDQUOT || (rc & 0xff) == SQLITE_FULL) return "the disk is full (" + message + ")";
  if (err != 0 && (rc & 0xff) != SQLITE_CORRUPT && (rc & 0xff) != SQLITE_NOTADB)
    message += fmt::format(" ({})", std::strerror(err));
  return message;
}

Failure sqlFailure(sqlite3* db, int rc) { return Failure{isDamage(rc), sqlMessage(db, rc)}; }

/// The first column of the first row as text ("" when there is no row).
std::variant<std::string, Failure> queryText(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  OwnedStmt stmt(raw);
  if (rc != SQLITE_OK) return sqlFailure(db, rc);
  rc = sqlite3_step(raw);
  if (rc == SQLITE_DONE) return std::string();
  if (rc != SQLITE_ROW) return sqlFailure(db, rc);
  const unsigned char* text = sqlite3_column_text(raw, 0);
  return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

std::optional<Failure> exec(sqlite3* db, const char* sql) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqlFailure(db, rc);
  return std::nullopt;
}

std::variant<std::vector<StoredEntry>, Failure> loadRows(sqlite3* db, int& skipped) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM progress", -1, &raw, nullptr);
  OwnedStmt stmt(raw);
  // Our application id but not our table: as foreign as any other schema.
  if (rc != SQLITE_OK) return Failure{true, sqlite3_errmsg(db)};
  std::vector<StoredEntry> rows;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(raw, 0)));
    const int type = sqlite3_column_int(raw, 1);
    const int stored = sqlite3_column_type(raw, 2);
    if (type == kInt && stored == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(raw, 2);
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        rows.push_back({std::move(key), static_cast<int32_t>(v)});
        continue;
      }
    } else if (type == kFloat && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
      rows.push_back({std::move(key), static_cast<float>(sqlite3_column_double(raw, 2))});
      continue;
    } else if (type == kFloat && stored == SQLITE_NULL) {
      // SQLite keeps a NaN as NULL.
      rows.push_back({std::move(key), std::numeric_limits<float>::quiet_NaN()});
      continue;
    } else if (type == kString && stored == SQLITE_TEXT) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
      rows.push_back({std::move(key), std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(raw, 2)))});
      continue;
    }
    ++skipped;
  }
  if (rc != SQLITE_DONE) return sqlFailure(db, rc);
  return rows;
}

/// Reads the 100-byte database header ourselves: SQLite, handed a file that is not one, may
/// still resize or delete the journal files next to it, and those must be moved aside as found.
/// Our files carry the application id in the file itself from the start (createFresh), never
/// only in an unmerged journal.
std::optional<Failure> checkHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[100] = {};
  if (!in.read(header, sizeof header)) return Failure{true, "it is too short to be a database"};
  if (std::memcmp(header, "SQLite format 3", 16) != 0) return Failure{true, "it is not a database"};
  const auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(header[i])); };
  const uint32_t id = byte(68) << 24 | byte(69) << 16 | byte(70) << 8 | byte(71);
  if (id != static_cast<uint32_t>(kApplicationId)) return Failure{true, "it is not a Bolt City progress store"};
  return std::nullopt;
}

/// How an existing file is opened: for writing, for reading, or for reading a file whose folder
/// takes no journal or lock files (nothing may write it then, so SQLite need not look for one).
enum class Access { Write, Read, ReadFrozen };

/// `file` as an SQLite URI that opens it without journal or lock files.
std::string frozenUri(const fs::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else uri += c;
  }
  return uri + "?immutable=1";
}

/// Opens an existing file, checks that it is ours and intact, and reads every row.
std::variant<Opened, Failure> openExisting(const fs::path& file, const SqliteOptions& options, Access access) {
  if (auto f = checkHeader(file)) return std::move(*f);
  const bool readOnly = access != Access::Write;
  sqlite3* raw = nullptr;
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX |
                    (access == Access::ReadFrozen ? SQLITE_OPEN_URI : 0);
  const std::string name = access == Access::ReadFrozen ? frozenUri(file) : file.string();
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  OwnedDb db(raw);
  if (rc != SQLITE_OK) return sqlFailure(raw, rc);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, options.busyTimeoutMs);
  if (!readOnly && sqlite3_db_readonly(raw, "main") == 1) return Failure{false, "the file is not writable"};

  // Check and read before the journal mode is set: a damaged file goes aside as it was found.
  auto check = queryText(raw, "PRAGMA quick_check");
  if (auto* f = std::get_if<Failure>(&check)) return std::move(*f);
  if (std::get<std::string>(check) != "ok") return Failure{true, "integrity check: " + std::get<std::string>(check)};

  Opened opened{std::move(db), {}, 0};
  auto rows = loadRows(raw, opened.skipped);
  if (auto* f = std::get_if<Failure>(&rows)) return std::move(*f);
  opened.rows = std::move(std::get<std::vector<StoredEntry>>(rows));

  if (!readOnly) {
    auto mode = queryText(raw, "PRAGMA journal_mode = WAL");
    if (auto* f = std::get_if<Failure>(&mode)) return std::move(*f);
    if (std::get<std::string>(mode) != "wal") return Failure{false, "the folder does not support a WAL journal"};
    if (auto f = exec(raw, "PRAGMA synchronous = FULL")) return std::move(*f);
    if (options.maxPageCount > 0)
      if (auto f = exec(raw, fmt::format("PRAGMA max_page_count = {}", options.maxPageCount).c_str())) return std::move(*f);
  }
  return opened;
}

void removeWithCompanions(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
  for (const char* suffix : kCompanionSuffixes) fs::remove(file.string() + suffix, ec);
}

/// Every row of a file this run may not write (the folder is another process's, or it takes no
/// writes): read through SQLite's journal when it can, else the file as it stands.
std::variant<Opened, Failure> readSaved(const fs::path& file, const SqliteOptions& options) {
  auto attempt = openExisting(file, options, Access::Read);
  if (auto* f = std::get_if<Failure>(&attempt); f && !f->damaged) attempt = openExisting(file, options, Access::ReadFrozen);
  return attempt;
}

/// Makes the empty store at `temp`.
std::optional<std::string> buildFresh(const fs::path& temp) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  OwnedDb db(raw);
  if (rc != SQLITE_OK) return sqlFailure(raw, rc).message;
  auto mode = queryText(raw, "PRAGMA journal_mode = WAL");
  if (auto* f = std::get_if<Failure>(&mode)) return f->message;
  if (std::get<std::string>(mode) != "wal") return "the folder does not support a WAL journal";
  if (auto f = exec(raw, "PRAGMA synchronous = FULL")) return f->message;
  const std::string schema = fmt::format(
      "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
      "PRAGMA application_id = {}; PRAGMA user_version = {};",
      kApplicationId, kSchemaVersion);
  if (auto f = exec(raw, schema.c_str())) return f->message;
  // Closing the last connection checkpoints the journal into the file and syncs it.
  if (sqlite3_close(db.release()) != SQLITE_OK) return "cannot close the new file";
  return std::nullopt;
}

/// Builds an empty store under a temporary name and renames it into place, so that `file`
/// is never seen half made, whenever the process dies. A failed build leaves nothing behind.
std::optional<std::string> createFresh(const fs::path& file) {
  const fs::path temp = file.string() + ".new";
  removeWithCompanions(temp);
  if (auto error = buildFresh(temp)) {
    removeWithCompanions(temp);
    return error;
  }
  // A journal left without its file (an interrupted move aside) must not meet the new one.
  for (const char* suffix : kCompanionSuffixes) {
    std::error_code ec;
    fs::remove(file.string() + suffix, ec);
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    removeWithCompanions(temp);
    return ec.message();
  }
  syncFolder(file.parent_path());
  return std::nullopt;
}

}  // namespace

void SqliteBackend::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteBackend::StmtFinalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

SqliteBackend::SqliteBackend(fs::path file, FolderLock lock) : file_(std::move(file)), lock_(std::move(lock)) {}

SqliteBackend::~SqliteBackend() = default;

Result<std::unique_ptr<SqliteBackend>> SqliteBackend::open(const fs::path& dataDir, Log& log, const SqliteOptions& options) {
  const fs::path file = dataDir / kFileName;
  auto lock = FolderLock::acquire(dataDir / kLockName);
  if (!lock)
    return openReadOnly(file, log, options,
                        fmt::format("cannot open the progress store in {}: {}", dataDir.string(), lock.error()));
  if (!lock->held()) return openBeside(file, std::move(*lock), log, options);
  auto writable = openWritable(file, std::move(*lock), log, options);
  if (writable) return writable;
  return openReadOnly(file, log, options, writable.error());
}

Result<std::unique_ptr<SqliteBackend>> SqliteBackend::openBeside(const fs::path& file, FolderLock lock, Log& log,
                                                                 const SqliteOptions& options) {
  log.print("another Bolt City is using {}; this run's progress will not be saved", file.parent_path().string());
  std::unique_ptr<SqliteBackend> backend(new SqliteBackend(file, std::move(lock)));
  backend->loaded_.emplace();
  std::error_code ec;
  if (fs::is_regular_file(file, ec)) {
    auto attempt = readSaved(file, options);
    if (auto* f = std::get_if<Failure>(&attempt))
      log.print("progress store: cannot read {}: {}; this run starts from the defaults", file.string(), f->message);
    else
      backend->loaded_ = std::move(std::get<Opened>(attempt).rows);
  }
  return backend;
}

Result<std::unique_ptr<SqliteBackend>> SqliteBackend::openReadOnly(const fs::path& file, Log& log,
                                                                   const SqliteOptions& options, std::string reason) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return fail(std::move(reason));
  auto attempt = readSaved(file, options);
  if (std::holds_alternative<Failure>(attempt)) return fail(std::move(reason));
  log.print("progress store: {}; the saved progress is shown and this run's progress will not be saved", reason);
  std::unique_ptr<SqliteBackend> backend(new SqliteBackend(file, FolderLock::notHeld()));
  backend->loaded_ = std::move(std::get<Opened>(attempt).rows);
  return backend;
}

Result<std::unique_ptr<SqliteBackend>> SqliteBackend::openWritable(const fs::path& file, FolderLock lock, Log& log,
                                                                   const SqliteOptions& options) {
  std::unique_ptr<SqliteBackend> backend(new SqliteBackend(file, std::move(lock)));
  for (bool movedAside = false;;) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    std::variant<Opened, Failure> attempt = Failure{false, ""};
    if (status.type() == fs::file_type::not_found) {
      if (auto error = createFresh(file))
        return fail(fmt::format("cannot create {}: {}", file.string(), *error));
      attempt = openExisting(file, options, Access::Write);
    } else if (ec) {
      attempt = Failure{false, ec.message()};
    } else if (!fs::is_regular_file(status)) {
      attempt = Failure{true, "it is not a file"};
    } else if (fs::file_size(file, ec) == 0 && !ec) {
      attempt = Failure{true, "it is empty"};
    } else {
      attempt = openExisting(file, options, Access::Write);
    }

    if (auto* opened = std::get_if<Opened>(&attempt)) {
      if (opened->skipped > 0)
        log.print("progress store: {} rows of {} have an unknown type and were ignored", opened->skipped, file.string());
      backend->db_.reset(opened->db.release());
      backend->loaded_ = std::move(opened->rows);
      if (auto r = backend->prepareStatements(); !r) return fail(fmt::format("cannot use {}: {}", file.string(), r.error()));
      return backend;
    }
    const Failure& failure = std::get<Failure>(attempt);
    if (!failure.damaged || movedAside) return fail(fmt::format("cannot open {}: {}", file.string(), failure.message));
    auto moved = moveAside(file);
    if (!moved) return fail(fmt::format("{} is damaged ({}) and {}", file.string(), failure.message, moved.error()));
    log.print("progress store: {} is damaged ({}); it was moved to {} and a fresh store is used", file.string(),
              failure.message, moved->filename().string());
    movedAside = true;
  }
}

Result<void> SqliteBackend::prepareStatements() {
  auto prepare = [this](const char* sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    out.reset(raw);
    return rc == SQLITE_OK;
  };
  if (!prepare("BEGIN IMMEDIATE", begin_) ||
      !prepare("INSERT INTO progress(key, type, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
               upsert_) ||
      !prepare("COMMIT", commit_) || !prepare("ROLLBACK", rollback_))
    return fail(sqlite3_errmsg(db_.get()));
  return {};
}

Result<std::vector<StoredEntry>> SqliteBackend::loadAll() {
  std::vector<StoredEntry> rows = std::move(loaded_).value_or(std::vector<StoredEntry>{});
  loaded_.reset();
  return rows;
}

void SqliteBackend::rollback() {
  if (sqlite3_get_autocommit(db_.get()) != 0) return;  // the failure already ended the transaction
  sqlite3_step(rollback_.get());
  sqlite3_reset(rollback_.get());
}

Result<void> SqliteBackend::commit(std::span<const Change> batch) {
  if (!db_) return {};
  sqlite3* db = db_.get();
  // Steps a statement that returns no rows; on failure the message, taken before the reset.
  auto run = [db](sqlite3_stmt* s) -> std::optional<std::string> {
    const int rc = sqlite3_step(s);
    std::optional<std::string> error;
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_reset(s);
    return error;
  };
  if (auto error = run(begin_.get())) return fail(*error);
  sqlite3_stmt* upsert = upsert_.get();
  for (const Change& c : batch) {
    sqlite3_bind_text(upsert, 1, c.key.data(), static_cast<int>(c.key.size()), nullptr);
    if (const auto* i = std::get_if<int32_t>(c.value)) {
      sqlite3_bind_int(upsert, 2, kInt);
      sqlite3_bind_int(upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(c.value)) {
      sqlite3_bind_int(upsert, 2, kFloat);
      sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(*c.value);
      sqlite3_bind_int(upsert, 2, kString);
      sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), nullptr);
    }
    auto error = run(upsert);
    sqlite3_clear_bindings(upsert);  // the texts bound belong to the caller
    if (error) {
      rollback();
      return fail(*error);
    }
  }
  if (auto error = run(commit_.get())) {
    rollback();
    return fail(*error);
  }
  return {};
}

}  // namespace bolt::store
