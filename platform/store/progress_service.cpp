#include "platform/store/progress_service.h"

#include <cassert>

#include "platform/store/memory_backend.h"

namespace bolt::store {

ProgressStore& progress() {
  Engine* engine = Engine::current();
  assert(engine && "the progress store is reached through the live engine");
  return progressOf(*engine);
}

ProgressStore& progressOf(Engine& engine) {
  if (ProgressStore* store = engine.service<ProgressStore>()) return *store;
  return *installMemoryProgressStore(engine);
}

void installProgressStore(Engine& engine, std::shared_ptr<ProgressStore> store) {
  assert(store);
  // The engine keeps systems by plain pointer: the old store leaves the frame before it dies.
  if (ProgressStore* old = engine.service<ProgressStore>()) engine.removeSystem(old);
  engine.addSystem(store.get());
  engine.setService(std::move(store));
}

Result<std::shared_ptr<ProgressStore>> installProgressStore(Engine& engine, const std::filesystem::path& dataDir,
                                                            std::span<const Seed> seeds, const SqliteOptions& options) {
  auto backend = SqliteBackend::open(dataDir, engine.log(), options);
  if (!backend) return fail(backend.error());
  auto store = ProgressStore::open(std::move(*backend), engine.log());
  if (!store) return fail(store.error());
  (*store)->seed(seeds);
  installProgressStore(engine, *store);
  return *store;
}

std::shared_ptr<ProgressStore> installMemoryProgressStore(Engine& engine, std::span<const Seed> seeds) {
  auto store = ProgressStore::open(std::make_unique<MemoryBackend>(), engine.log());
  assert(store && "a memory back-end always loads");
  (*store)->seed(seeds);
  installProgressStore(engine, *store);
  return *store;
}

}  // namespace bolt::store
