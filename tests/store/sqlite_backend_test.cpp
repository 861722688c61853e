// The SQLite back-end on real files in a temporary folder: reopening, damaged files, failed
// commits and a second process on the same folder.
#include "platform/store/sqlite_backend.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

#include "platform/store/progress_service.h"
#include "tests/support/temp_dir.h"

namespace bolt::test {
namespace {

namespace fs = std::filesystem;
using store::ProgressStore;
using store::SqliteBackend;
using store::SqliteOptions;

// Opens a store in two stages: the back-end deals with the folder and its files, then the store
// takes it over. On failure the test is marked as failed and the result is null. No seeds are
// added, so the caller sees just what the file holds. Dropping the last reference closes the store
// and commits what is pending.
std::shared_ptr<ProgressStore> openSqlite(const fs::path& dir, Log& log, const SqliteOptions& options = {}) {
  auto backend = SqliteBackend::open(dir, log, options);
  if (!backend) {
    // ADD_FAILURE lets the function carry on and return a value, which the ASSERT macros cannot do
    // in a function that is not void.
    ADD_FAILURE() << backend.error();
    return nullptr;
  }
  auto s = ProgressStore::open(std::move(*backend), log);
  if (!s) ADD_FAILURE() << s.error();
  return s ? *s : nullptr;
}

Log quietLog() {
  Log log;
  log.echo = false;
  return log;
}

// Counts lines, not occurrences: a line that holds the text twice counts once.
int linesContaining(const Log& log, std::string_view text) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(),
                                        [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Reads in binary so that the bytes can be compared exactly. A file that cannot be opened gives an
// empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// when the function returns.
void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

/// Names in `dir` of things moved aside, sorted.
std::vector<std::string> asideNames(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path().filename().string());
  // Directory iteration has no fixed order. After sorting, a moved progress.db comes before its
  // "-shm" and "-wal" companions, because a name sorts ahead of longer names that begin with it;
  // front() relies on this.
  std::sort(out.begin(), out.end());
  return out;
}

/// Runs SQL on a file of our own making, outside the store.
void rawSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates the file if there is none, so this helper can also make a new database.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  // The message is allocated by SQLite and must be freed by it; freeing null when there was no
  // error does nothing.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Values go in through one store and are read through another on the same folder, with the inner
// block closing the first one in between. The values chosen are those that a conversion would most
// easily spoil: extremes, negative zero, NaN, embedded NUL, empty text and an empty key.
TEST(SqliteBackend, AReopenedStoreReadsEveryValueAsWrittenIncludingThoseOnlyTheDestructorCommitted) {
  TempDir dir;
  const std::string longText(10000, 'x');
  // The length is given because the constructor would otherwise stop at the NUL and keep only "a".
  const std::string withNul("a\0b", 3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  {
    Log log = quietLog();
    auto s = openSqlite(dir.path(), log);
    ASSERT_TRUE(s);
    s->setInt("Score", 120);
    s->setInt("score", -1);  // another key: keys are case-sensitive
    s->setInt("Min", std::numeric_limits<int32_t>::min());
    s->setInt("Max", std::numeric_limits<int32_t>::max());
    s->setFloat("PlayerX", 1.25f);
    s->setFloat("NegZero", -0.0f);
    s->setFloat("Tiny", std::numeric_limits<float>::denorm_min());
    s->setFloat("Inf", std::numeric_limits<float>::infinity());
    s->setFloat("NaN", nan);
    s->setString("Textname", "Player One");
    s->setString("Empty", "");
    s->setString("Unicode", "J\u00fcrgen \u2605");
    s->setString("Nul", withNul);
    s->setString("Long", longText);
    s->setString("", "empty key");
    s->setInt("Mixed", 4);
    // This puts "Mixed" in the file as an int, so the later string has to replace an existing row
    // and its type, not just add a new one.
    ASSERT_TRUE(s->flush());
    s->setString("Mixed", "four");  // a later type change, committed by the destructor alone
    s->setInt("Unflushed", 3);
  }
  Log log = quietLog();
  auto s = openSqlite(dir.path(), log);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getInt("Score"), 120);
  EXPECT_EQ(s->getInt("score"), -1);
  EXPECT_EQ(s->getInt("Min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(s->getInt("Max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(s->getFloat("PlayerX"), 1.25f);
  // The default of 1.0 has no sign bit, so a missing key would fail here as well.
  EXPECT_TRUE(std::signbit(s->getFloat("NegZero", 1.0f)));
  EXPECT_EQ(s->getFloat("Tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(s->getFloat("Inf"), std::numeric_limits<float>::infinity());
  // NaN is not equal to itself, so it needs isnan. SQLite stores a NaN bound as a real number as
  // NULL, so this value does not survive a round trip by itself.
  EXPECT_TRUE(std::isnan(s->getFloat("NaN")));
  EXPECT_EQ(s->getString("Textname"), "Player One");
  EXPECT_TRUE(s->has("Empty"));
  // The default differs from the stored value, which tells a saved empty string from a missing
  // key.
  EXPECT_EQ(s->getString("Empty", "absent"), "");
  EXPECT_EQ(s->getString("Unicode"), "J\u00fcrgen \u2605");
  EXPECT_EQ(s->getString("Nul"), withNul);
  EXPECT_EQ(s->getString("Long"), longText);
  EXPECT_EQ(s->getString(""), "empty key");
  EXPECT_EQ(s->getString("Mixed"), "four");
  EXPECT_EQ(s->getInt("Mixed", -1), -1);
  EXPECT_EQ(s->getInt("Unflushed"), 3);
  EXPECT_EQ(s->pendingCount(), 0u);
  // A healthy file must be opened quietly: nothing is moved aside and nothing is logged.
  EXPECT_TRUE(asideNames(dir.path()).empty());
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// Each case leaves something unusable where progress.db belongs; opening must report it, move
// it aside under the damaged name (with its companions) and start a fresh, seeded store.
TEST(SqliteBackend, ADamagedFileIsMovedAsideAndAFreshSeededStoreIsUsed) {
  // make() receives the path where progress.db belongs, in a folder that already exists, and
  // leaves the obstacle there. It is a plain function pointer, so the lambdas below cannot capture
  // anything.
  struct Case {
    const char* what;
    void (*make)(const fs::path& file);
    const char* reason;  // in the log line
  };
  const Case cases[] = {
      {"truncated",
       [](const fs::path& file) {
         {
           // The log is declared before the store and so is destroyed after it, which lets the
           // store still log while it closes.
           Log log = quietLog();
           auto s = openSqlite(file.parent_path(), log);
           // Four hundred rows spread the data over several pages, so cutting the file in half
           // removes pages that the database needs.
           for (int i = 0; i < 400; ++i) s->setString("Key" + std::to_string(i), std::string(60, 'v'));
         }
         // The extra 100 bytes make the file end in the middle of a page: 40960 bytes, for
         // example, would become 20580.
         fs::resize_file(file, fs::file_size(file) / 2 + 100);
       },
       "damaged"},
      {"garbage bytes, with garbage companions",
       [](const fs::path& file) {
         std::string bytes(10000, '\0');
         // A fixed formula gives the same bytes in every run. They begin with 13 and 151, so the
         // file cannot pass for a SQLite database, which starts with a fixed text.
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
         writeFile(file, bytes);
         writeFile(file.string() + "-wal", "not a journal");
         writeFile(file.string() + "-shm", "not a shared index");
       },
       "not a database"},
      {"empty file", [](const fs::path& file) { writeFile(file, ""); }, "it is empty"},
      {"a directory", [](const fs::path& file) { fs::create_directory(file); }, "it is not a file"},
      {"another program's database",
       [](const fs::path& file) { rawSql(file, "CREATE TABLE things(a, b); INSERT INTO things VALUES(1, 2);"); },
       "not a Bolt City progress store"},
      {"our table name without our application id",
       [](const fs::path& file) {
         // The table name and the row look right, but without the application id the file must be
         // refused. The later check that "Score" is absent shows that the 50 was not taken over.
         rawSql(file, "CREATE TABLE progress(key TEXT PRIMARY KEY, type INTEGER, value); INSERT INTO progress VALUES('Score', 1, 50);");
       },
       "not a Bolt City progress store"},
      {"our application id without our table",
       [](const fs::path& file) { rawSql(file, "PRAGMA application_id = 1114598516; CREATE TABLE other(x);"); },
       "no such table"},
  };
  const store::Seed seeds[] = {{"itemt1", 1}};
  // regex_match must cover the whole name, so a companion with a suffix at the end would not
  // match.
  const std::regex asideName(R"(progress\.db\.damaged-\d{8}-\d{6})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir / "progress.db";
    c.make(file);
    // Kind and contents are recorded before the store is opened, since opening moves the thing
    // away.
    const bool wasDir = fs::is_directory(file);
    const std::string before = wasDir ? "" : slurp(file);
    {
      // The engine lives in its own block so that the store is closed, and its lock released,
      // before the folder is opened again below.
      Engine engine;
      engine.log().echo = false;
      // The install step is used here because it takes the seeds, which openSqlite does not.
      auto s = store::installProgressStore(engine, dir.path(), seeds);
      ASSERT_TRUE(s) << s.error();
      EXPECT_FALSE((*s)->readOnly());
      EXPECT_EQ((*s)->getInt("itemt1"), 1);
      // Nothing is salvaged: "Score" would come from the foreign table and "Key0" from the
      // truncated store.
      EXPECT_FALSE((*s)->has("Score"));
      EXPECT_FALSE((*s)->has("Key0"));

      const auto aside = asideNames(dir.path());
      // This has to stop the test, because front() on an empty vector is undefined.
      ASSERT_FALSE(aside.empty());
      EXPECT_TRUE(std::regex_match(aside.front(), asideName)) << aside.front();
      const fs::path moved = dir / aside.front();
      EXPECT_EQ(fs::is_directory(moved), wasDir);
      if (!wasDir) {
        // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of the failure message.
        EXPECT_TRUE(slurp(moved) == before) << "moved as found, not repaired or converted";
      }
      // The extra checks are chosen by a word in the case's name, so that name must keep the word
      // "companions".
      if (std::string(c.what).find("companions") != std::string::npos) {
        EXPECT_EQ(aside.size(), 3u);
        // The companions keep their suffix behind the new main name, so the three moved files
        // still belong together.
        EXPECT_EQ(slurp(moved.string() + "-wal"), "not a journal");
        EXPECT_EQ(slurp(moved.string() + "-shm"), "not a shared index");
      }
      EXPECT_EQ(linesContaining(engine.log(), "is damaged"), 1);
      EXPECT_EQ(linesContaining(engine.log(), c.reason), 1) << engine.log().lines().front();
      // The log must give the new name, so that a player can find the old file. The companions'
      // names contain it too, so exactly one line may mention any of them.
      EXPECT_EQ(linesContaining(engine.log(), aside.front()), 1);
      store::progress().setInt("Score", 7);
      engine.frame(1.0f / 60);
    }
    Log log = quietLog();
    // The second opening must be silent as well: the fresh file is a normal store and not damaged
    // in its turn.
    auto again = openSqlite(dir.path(), log);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getInt("Score"), 7) << "the fresh file works";
    EXPECT_TRUE(log.lines().empty());
  }
}

// Both rounds run back to back in one folder, so the second move has to find a name that the first
// has not taken.
TEST(SqliteBackend, ASecondDamageKeepsTheFirstFileAside) {
  TempDir dir;
  Log log = quietLog();
  for (int i = 0; i < 2; ++i) {
    writeFile(dir / "progress.db", "garbage " + std::to_string(i) + std::string(2000, '#'));
    // The returned store is a temporary that closes with this statement, which frees the lock
    // before the next round overwrites the file.
    ASSERT_TRUE(openSqlite(dir.path(), log));
  }
  const auto aside = asideNames(dir.path());
  ASSERT_EQ(aside.size(), 2u);
  // The contents are joined because the sort order of the two names does not tell which file came
  // first.
  const std::string contents = slurp(dir / aside[0]) + slurp(dir / aside[1]);
  EXPECT_NE(contents.find("garbage 0"), std::string::npos);
  EXPECT_NE(contents.find("garbage 1"), std::string::npos);
}

TEST(SqliteBackend, AFolderThatCannotHoldAStoreIsAnErrorNamingIt) {
  TempDir dir;
  Log log = quietLog();
  // The back-end does not create the folder itself: a missing one is an error that names its path.
  auto missing = SqliteBackend::open(dir / "missing", log);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find((dir / "missing").string()), std::string::npos) << missing.error();

  fs::create_directory(dir / "progress.lock");  // where the lock file must go
  auto blocked = SqliteBackend::open(dir.path(), log);
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.error().find("progress.lock"), std::string::npos) << blocked.error();
  EXPECT_FALSE(fs::exists(dir / "progress.db")) << "nothing is made when the folder cannot be locked";
}

// A store that can be read but not written shows what was saved and writes nothing. Each case
// takes the write away in its own way and gives it back after; the permission cases need a user
// that permissions stop (not root).
struct UnwritableCase {
  // takeAway runs once the first store has saved and closed. giveBack must undo it completely,
  // since the test reopens the folder for a last check and the temporary folder has to be
  // removable.
  const char* name;
  void (*takeAway)(const fs::path& dir);
  void (*giveBack)(const fs::path& dir);
  bool byPermission;
};

const UnwritableCase kUnwritable[] = {
    {"the lock is a directory",
     [](const fs::path& d) {
       // A directory cannot be made where a file of that name exists, so the lock file has to go
       // first.
       fs::remove(d / "progress.lock");
       fs::create_directory(d / "progress.lock");
     },
     [](const fs::path& d) { fs::remove(d / "progress.lock"); }, false},
    {"the file is read-only",
     [](const fs::path& d) { fs::permissions(d / "progress.db", fs::perms::owner_read); },
     [](const fs::path& d) { fs::permissions(d / "progress.db", fs::perms::owner_read | fs::perms::owner_write); }, true},
    {"the folder and the lock are read-only",
     [](const fs::path& d) {
       fs::permissions(d / "progress.lock", fs::perms::owner_read);
       // Read and execute permission still allow listing the folder and opening its files, but no
       // file can be created in it, such as a journal that SQLite would need for a write.
       // progress.db keeps its own permissions.
       fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
     },
     [](const fs::path& d) {
       fs::permissions(d, fs::perms::owner_all);
       fs::permissions(d / "progress.lock", fs::perms::owner_read | fs::perms::owner_write);
     },
     true},
};

TEST(SqliteBackend, AStoreThatCanBeReadButNotWrittenShowsTheSavedValuesReadOnly) {
  for (const UnwritableCase& c : kUnwritable) {
    SCOPED_TRACE(c.name);
    // Skipping one case, not the whole test, lets the lock case still run as root.
    if (c.byPermission && ::geteuid() == 0) continue;  // root writes through permissions
    TempDir dir;
    Log log = quietLog();
    {
      // The block closes the first store before the write is taken away. Were it still open, the
      // second would be read-only because the lock is held, and the case would prove nothing.
      auto first = openSqlite(dir.path(), log);
      first->setInt("Score", 7);
      first->setString("Textname", "Player One");
      ASSERT_TRUE(first->flush());
    }
    c.takeAway(dir.path());
    {
      // A log of its own makes the count below cover this one opening only.
      Log readLog = quietLog();
      auto shown = openSqlite(dir.path(), readLog);
      ASSERT_TRUE(shown);
      EXPECT_TRUE(shown->readOnly());
      EXPECT_EQ(shown->getInt("Score"), 7);
      EXPECT_EQ(shown->getString("Textname"), "Player One");
      EXPECT_EQ(linesContaining(readLog, "the saved progress is shown and this run's progress will not be saved"), 1)
          << (readLog.lines().empty() ? "" : readLog.lines()[0]);
      shown->setInt("Score", 99);
      // On a read-only store flush() reports success without writing: not saving is expected here,
      // so it is no failure and nothing keeps retrying.
      EXPECT_TRUE(shown->flush());
      EXPECT_EQ(shown->getInt("Score"), 99) << "kept in memory for this run";
    }
    c.giveBack(dir.path());
    // The file still holds 7, so the 99 set above did not reach it, not even when the read-only
    // store closed.
    EXPECT_EQ(openSqlite(dir.path(), log)->getInt("Score"), 7);
    EXPECT_TRUE(asideNames(dir.path()).empty()) << "nothing readable is set aside";
  }
}

// Another connection holds the write lock (as a backup tool might): commits fail, the values
// stay in memory and pending, one line is logged for the whole streak, and the first frame
// after the lock is gone saves them.
TEST(SqliteBackend, ACommitThatCannotGetTheWriteLockIsRetriedEveryFrameUntilItSucceeds) {
  TempDir dir;
  {
    Engine engine;
    engine.log().echo = false;
    // With a busy timeout of 0 SQLite gives up at once when the lock is taken, so the failing
    // frames do not wait.
    ASSERT_TRUE(store::installProgressStore(engine, dir.path(), {}, SqliteOptions{.busyTimeoutMs = 0}));
    store::progress().setInt("Score", 1);
    engine.frame(1.0f / 60);
    // A first save that works shows that the later failures come from the lock alone.
    ASSERT_EQ(store::progress().pendingCount(), 0u);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "progress.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away, although this connection never changes
    // anything.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store::progress().setInt("Score", 2);
    // Three frames mean three failed attempts, yet the log may hold only one line about them.
    for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60);
    EXPECT_EQ(store::progress().getInt("Score"), 2);
    EXPECT_EQ(store::progress().pendingCount(), 1u);
    EXPECT_EQ(linesContaining(engine.log(), "cannot save 1 changed values"), 1);

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // No new value is set before this frame: the pending 2 is saved because the store tries again
    // by itself.
    engine.frame(1.0f / 60);
    EXPECT_EQ(store::progress().pendingCount(), 0u);
    EXPECT_EQ(linesContaining(engine.log(), "works again"), 1);
  }
  Log log = quietLog();
  EXPECT_EQ(openSqlite(dir.path(), log)->getInt("Score"), 2);
}

// A file that may not grow fails as a full disk does (SQLITE_FULL): the batch is all or
// nothing, and what could not be saved is reported when the store closes.
TEST(SqliteBackend, AFullFileKeepsTheValuesInMemoryAndWritesNoneOfTheFailedBatch) {
  TempDir dir;
  {
    Engine engine;
    engine.log().echo = false;
    // At SQLite's default page size of 4096 bytes, four pages are 16 KiB, so the small value fits
    // and the 64 KiB string below cannot.
    ASSERT_TRUE(store::installProgressStore(engine, dir.path(), {}, SqliteOptions{.maxPageCount = 4}));
    store::progress().setInt("Small", 1);
    engine.frame(1.0f / 60);
    ASSERT_EQ(store::progress().pendingCount(), 0u);

    // "Score" would fit by itself. It shares a frame, and so a batch, with the large string, and
    // must fail along with it.
    store::progress().setInt("Score", 5);
    store::progress().setString("Big", std::string(64 * 1024, 'b'));
    for (int i = 0; i < 3; ++i) engine.frame(1.0f / 60);
    EXPECT_EQ(store::progress().pendingCount(), 2u);
    EXPECT_EQ(store::progress().getInt("Score"), 5);
    EXPECT_EQ(linesContaining(engine.log(), "database or disk is full"), 1);
  }
  Log log = quietLog();
  // Reopened without the page limit, the file shows the first frame's value and nothing of the
  // failed batch, so the closing store could not save it either.
  auto s = openSqlite(dir.path(), log);
  EXPECT_EQ(s->getInt("Small"), 1);
  EXPECT_FALSE(s->has("Score"));
  EXPECT_FALSE(s->has("Big"));
}

// The second store starts from the saved values and then keeps its changes to itself, while the
// first goes on writing undisturbed.
TEST(SqliteBackend, ASecondStoreOnTheSameFolderIsReadOnlyAndLeavesTheFirstOnesValuesAlone) {
  TempDir dir;
  Log firstLog = quietLog(), secondLog = quietLog();
  auto first = openSqlite(dir.path(), firstLog);
  first->setInt("Score", 5);
  // The second store reads the file, so the 5 has to be committed before it opens.
  ASSERT_TRUE(first->flush());

  // Both stores are in one process here, so the lock has to keep out a second opening within the
  // same process, not only another program.
  auto second = openSqlite(dir.path(), secondLog);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->readOnly());
  ASSERT_EQ(secondLog.lines().size(), 1u);
  EXPECT_EQ(secondLog.lines()[0],
            "another Bolt City is using " + dir.path().string() + "; this run's progress will not be saved");
  EXPECT_EQ(second->getInt("Score"), 5);
  second->setInt("Score", 99);
  second->setInt("Extra", 1);
  EXPECT_TRUE(second->flush());
  EXPECT_EQ(second->getInt("Score"), 99) << "kept in memory for this run";

  // The first store must still be able to commit while the second has the file open.
  first->setInt("Other", 1);
  ASSERT_TRUE(first->flush());
  first.reset();
  // The read-only store closes last, when the lock is already free, and even then it must not
  // write its 99 or "Extra".
  second.reset();
  EXPECT_TRUE(firstLog.lines().empty());

  Log log = quietLog();
  auto again = openSqlite(dir.path(), log);
  EXPECT_FALSE(again->readOnly()) << "the lock went with the first store";
  // The first store's values are all there: its 5 was not overwritten, and "Other" was saved while
  // both stores were open.
  EXPECT_EQ(again->getInt("Score"), 5);
  EXPECT_EQ(again->getInt("Other"), 1);
  EXPECT_FALSE(again->has("Extra"));
}

}  // namespace
}  // namespace bolt::test
