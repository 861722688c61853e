#pragma once
// A back-end that keeps the values in the process only.
#include <map>
#include <string>
#include <vector>

#include "platform/store/store_backend.h"

namespace bolt::store {

/// Values in memory: unit tests, and engines that run without a store on disk. It records the
/// commits it was given, so tests can see what a frame wrote.
class MemoryBackend final : public StoreBackend {
 public:
  MemoryBackend() = default;
  /// Starts with these values, as if a previous run had committed them.
  explicit MemoryBackend(const std::vector<StoredEntry>& initial);

  Result<std::vector<StoredEntry>> loadAll() override;
  Result<void> commit(std::span<const Change> batch) override;
  std::string describe() const override { return "memory"; }

  /// What commits have written under `key`; null when nothing has.
  const StoredValue* committed(std::string_view key) const;
  int commitCount() const { return commits_; }
  /// The keys of the latest commit, in the order the batch had them.
  const std::vector<std::string>& lastBatch() const { return lastBatch_; }

 private:
  std::map<std::string, StoredValue, std::less<>> values_;
  std::vector<std::string> lastBatch_;
  int commits_ = 0;
};

}  // namespace bolt::store
