// The progress store: a cached integer read against a plain hash map lookup, and a frame of
// 1,000 writes committed against the same rows written with a raw prepared SQLite statement.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "base/progress_keys.h"
#include "bench/core/bench_compare.h"
#include "platform/store/memory_backend.h"
#include "platform/store/progress_service.h"

namespace bolt::bench {
namespace {

namespace fs = std::filesystem;

/// A fresh folder for one benchmark's files, removed afterwards.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    // mkdtemp fills in the six X's inside this string, so it has to be writable, and path is taken
    // from it only after the call succeeds; otherwise path stays empty.
    std::string pattern = (fs::temp_directory_path() / "boltcity-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchDir() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

/// The game's keys as a full save has them: every level and star, heroes, colours, settings.
std::vector<std::string> gameKeys() {
  std::vector<std::string> keys = {"Score", "CurrentLevel", "CurrentItemInPlay", "story", "SoundVal", "Tutorial",
                                   "Material", "CurrentProfile", "Name", "_date"};
  for (int n = 1; n <= 40; ++n) {
    keys.push_back(base::keys::Level(n).name);
    keys.push_back(base::keys::Stars(n).name);
  }
  for (std::string_view hero : base::kHeroNames) keys.push_back(base::keys::item(hero).name);
  for (int n = 1; n <= 3; ++n) keys.push_back(base::keys::color(n, base::kHeroNames[0]).name);
  for (int n = 4; n <= 9; ++n) keys.push_back(base::keys::color(n).name);
  return keys;
}

// The keys a frame of game code reads, spread over the table.
const std::vector<std::string> kReadKeys = {"Score", "CurrentLevel", "CurrentItemInPlay", "Level12", "Stars40",
                                            "itemt2", "color5", "SoundVal", "story", "Material",
                                            "Level1", "Stars7", "Tutorial", "_date", "color1t1", "Name"};

void BM_CachedIntRead(benchmark::State& state) {
  Engine engine;
  engine.log().echo = false;
  auto store = store::installMemoryProgressStore(engine);
  std::unordered_map<std::string, int> plain;
  int value = 0;
  // Both tables get the same keys and values, counting up from 1, so the two sides look up equal
  // data.
  for (const std::string& key : gameKeys()) {
    store->setInt(key, ++value);
    plain[key] = value;
  }
  // The views are made before timing and point into kReadKeys, which outlives the run.
  std::vector<std::string_view> views(kReadKeys.begin(), kReadKeys.end());
  // Sixteen keys are read per pass, so the cost is reported per read and not per pass.
  const auto items = static_cast<double>(kReadKeys.size());
  compare(
      state, items,
      [&] {
        int sum = 0;
        for (std::string_view key : views) sum += store->getInt(key);
        benchmark::DoNotOptimize(sum);
      },
      [&] {
        int sum = 0;
        // The result of find is dereferenced unchecked, so each key in kReadKeys must also be one
        // that gameKeys() produces.
        for (const std::string& key : kReadKeys) sum += plain.find(key)->second;
        benchmark::DoNotOptimize(sum);
      });
}
BENCHMARK(BM_CachedIntRead);

// The same reads as game code writes them: through the keys header and the live engine.
void BM_KeysHeaderRead(benchmark::State& state) {
  Engine engine;
  engine.log().echo = false;
  auto store = store::installMemoryProgressStore(engine);
  std::unordered_map<std::string, int> plain;
  for (const std::string& key : gameKeys()) {
    store->setInt(key, 1);
    plain[key] = 1;
  }
  // Built outside the timed lambdas, so that the baseline pays for hashing and lookup but not for
  // constructing strings.
  const std::string score = "Score", level = "CurrentLevel", hero = "CurrentItemInPlay", sound = "SoundVal";
  // The 4.0 is the number of reads in each lambda; change all three together.
  compare(
      state, 4.0,
      [&] {
        int sum = base::keys::Score.get() + base::keys::CurrentLevel.get(1) + base::keys::CurrentItemInPlay.get() +
                  base::keys::SoundVal.get();
        benchmark::DoNotOptimize(sum);
      },
      [&] {
        int sum = plain.find(score)->second + plain.find(level)->second + plain.find(hero)->second +
                  plain.find(sound)->second;
        benchmark::DoNotOptimize(sum);
      });
}
BENCHMARK(BM_KeysHeaderRead);

/// The baseline writer: the store's table in its own file, written the plainest way SQLite allows.
class RawWriter {
 public:
  explicit RawWriter(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    // With WAL and synchronous = FULL, each commit syncs the log to disk. The table has to exist
    // before the upsert is prepared, because preparing resolves its names against the schema.
    sqlite3_exec(db_,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                 "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    // The first pass inserts the rows and later passes update them in place, so repeated
    // iterations don't grow the table.
    sqlite3_prepare_v2(db_,
                       "INSERT INTO progress(key, type, value) VALUES(?1, 1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       -1, &upsert_, nullptr);
  }
  ~RawWriter() {
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  void write(const std::vector<std::string>& keys, int value) {
    // One explicit transaction makes all the rows share a single commit; without it each upsert
    // would commit, and sync, by itself.
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const std::string& key : keys) {
      // The null destructor means SQLite keeps the pointer without copying, so the key must stay
      // alive and unchanged through the step below.
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), nullptr);
      sqlite3_bind_int(upsert_, 2, value);
      sqlite3_step(upsert_);
      // A stepped statement must be reset before it can be bound again for the next key.
      sqlite3_reset(upsert_);
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

void BM_CommitThousandWrites(benchmark::State& state) {
  // Declared first so that it is destroyed last, after the store and the raw writer that use files
  // in the folder.
  ScratchDir dir;
  Log log;
  log.echo = false;
  auto backend = store::SqliteBackend::open(dir.path, log);
  if (!backend) {
    state.SkipWithError(backend.error().c_str());
    return;
  }
  auto store = store::ProgressStore::open(std::move(*backend), log);
  RawWriter raw(dir.path / "raw.db");
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back("Key" + std::to_string(i));
  int value = 0;
  bool saved = true;
  compare(
      state, 1000.0,
      [&] {
        // A new number each frame makes every write change its row's value; the baseline writes
        // whatever number was set last.
        ++value;
        for (const std::string& key : keys) (*store)->setInt(key, value);
        // flush() stands left of && so that it still runs after an earlier failure, while saved
        // stays false once any commit has failed.
        saved = (*store)->flush() && saved;  // what the end of the frame does
      },
      [&] { raw.write(keys, value); });
  if (!saved) state.SkipWithError("a commit failed");
  // Reads the counter that compare leaves behind, so it must follow that call. A frame is 1,000
  // items: 2,500 ns per item gives 2.5 ms.
  state.counters["ms_per_frame"] = state.counters["ns_per_item"] * 1000.0 / 1e6;
  state.counters["baseline_ms_per_frame"] = state.counters["baseline_ns_per_item"] * 1000.0 / 1e6;
}
BENCHMARK(BM_CommitThousandWrites)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bolt::bench
