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

/// The progress store of the live engine (`Engine::current()`, which must exist). An engine
/// with no store installed gets an empty in-memory one on first use, so component tests need
/// no set-up; such a store keeps nothing past the engine and has no seeds.
ProgressStore& progress();
/// The same for a given engine.
ProgressStore& progressOf(Engine& engine);

/// Opens the SQLite store in `dataDir` (see SqliteBackend::open for damage and the second
/// process), writes the seeds whose keys are absent, and installs it as the engine's
/// ProgressStore service and end-of-frame commit system. An error when the folder cannot hold
/// a store at all; the engine is then left as it was.
Result<std::shared_ptr<ProgressStore>> installProgressStore(Engine& engine, const std::filesystem::path& dataDir,
                                                            std::span<const Seed> seeds,
                                                            const SqliteOptions& options = {});
/// An in-memory store with the seeds, installed the same way: nothing is kept past the process.
std::shared_ptr<ProgressStore> installMemoryProgressStore(Engine& engine, std::span<const Seed> seeds = {});
/// Installs a store made elsewhere (another back-end), replacing and flushing any previous one.
void installProgressStore(Engine& engine, std::shared_ptr<ProgressStore> store);

}  // namespace bolt::store
