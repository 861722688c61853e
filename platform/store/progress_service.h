#pragma once
// How game code reaches the progress store, and how the runner installs one.
#include <filesystem>
#include <memory>
#include <span>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/store/progress_store.h"
#include "platform/store/sqlite_backend.h"

namespace bolt::store {

/// The engine's progress store. The store is installed at start-up (the runner; the test
/// fixture or the test itself); a missing one is a programming error (`Engine::require`:
/// asserts, and where assertions are off logs it and answers an empty in-memory stand-in).
ProgressStore& progressOf(Engine& engine);
/// The same for code with no engine at hand (the progress keys): the live engine's store.
ProgressStore& progress();

/// Opens the SQLite store in `dataDir` (see SqliteBackend::open for damage and the second
/// process) and writes the seeds whose keys are absent. An error when the folder cannot hold a
/// store at all.
Result<std::shared_ptr<ProgressStore>> openProgressStore(Log& log, const std::filesystem::path& dataDir,
                                                         std::span<const Seed> seeds, const SqliteOptions& options = {});
/// Opens the store as `openProgressStore` does and installs it as the engine's ProgressStore
/// service and end-of-frame commit system. On an error the engine is left as it was.
Result<std::shared_ptr<ProgressStore>> installProgressStore(Engine& engine, const std::filesystem::path& dataDir,
                                                            std::span<const Seed> seeds,
                                                            const SqliteOptions& options = {});
/// An in-memory store with the seeds, installed the same way: nothing is kept past the process.
std::shared_ptr<ProgressStore> installMemoryProgressStore(Engine& engine, std::span<const Seed> seeds = {});
/// Installs a store made elsewhere (another back-end), replacing and flushing any previous one.
void installProgressStore(Engine& engine, std::shared_ptr<ProgressStore> store);

}  // namespace bolt::store
