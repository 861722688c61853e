/*
 * Builds progress stores and hands them to the engine, where game code looks them up. The SQLite
 * path opens a back-end, loads it into a store, seeds it and then installs it; the in-memory path
 * does the same from an empty map. Both install through the overload that takes a finished store,
 * so the engine receives one that is already loaded and seeded.
 */
#include "platform/store/progress_service.h"

#include <cassert>

#include "platform/store/memory_backend.h"

namespace bolt::store {

namespace {
std::shared_ptr<ProgressStore> memoryStore(Log& log) {
  auto store = ProgressStore::open(std::make_unique<MemoryBackend>(), log);
  assert(store && "a memory back-end always loads");
  return *store;
}
}  // namespace

ProgressStore& progressOf(Engine& engine) {
  // The lambda builds a store without seeds, so until something is written to it, reads return the
  // defaults their callers pass.
  return engine.require<ProgressStore>("progress store",
                                       "store::installProgressStore(engine, dataDir, seeds) or "
                                       "store::installMemoryProgressStore(engine)",
                                       [&] { return memoryStore(engine.log()); });
}

ProgressStore& progress() { return progressOf(Engine::currentFor("the progress store")); }

void installProgressStore(Engine& engine, std::shared_ptr<ProgressStore> store) {
  assert(store);
  // The engine keeps systems by plain pointer: the old store leaves the frame before it dies.
  engine.setSystemService(std::move(store));
}

Result<std::shared_ptr<ProgressStore>> openProgressStore(Log& log, const std::filesystem::path& dataDir,
                                                         std::span<const Seed> seeds, const SqliteOptions& options) {
  auto backend = SqliteBackend::open(dataDir, log, options);
  if (!backend) return fail(backend.error());
  auto store = ProgressStore::open(std::move(*backend), log);
  // Seeding has to follow loading, because a seed is skipped when its key exists: a saved 250
  // survives a seed of 100. Seeded values are only pending here and reach the file with the next
  // flush.
  if (!store) return fail(store.error());
  (*store)->seed(seeds);
  return *store;
}

Result<std::shared_ptr<ProgressStore>> installProgressStore(Engine& engine, const std::filesystem::path& dataDir,
                                                            std::span<const Seed> seeds, const SqliteOptions& options) {
  auto store = openProgressStore(engine.log(), dataDir, seeds, options);
  if (!store) return fail(store.error());
  // The pointer is copied, so the caller and the engine share one store.
  installProgressStore(engine, *store);
  return *store;
}

std::shared_ptr<ProgressStore> installMemoryProgressStore(Engine& engine, std::span<const Seed> seeds) {
  auto store = memoryStore(engine.log());
  store->seed(seeds);
  installProgressStore(engine, store);
  return store;
}

}  // namespace bolt::store
