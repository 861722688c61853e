/*
 * Holds committed values in an ordered map, so loading answers in key order and a commit reports
 * success whatever the batch holds.
 */
#include "platform/store/memory_backend.h"

namespace bolt::store {

MemoryBackend::MemoryBackend(const std::vector<StoredEntry>& initial) {
  // When a key is listed twice, the later entry wins.
  for (const StoredEntry& e : initial) values_.insert_or_assign(e.key, e.value);
}

Result<std::vector<StoredEntry>> MemoryBackend::loadAll() {
  std::vector<StoredEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back({key, value});
  return out;
}

Result<void> MemoryBackend::commit(std::span<const Change> batch) {
  // An empty batch still counts as a commit and leaves this list empty.
  lastBatch_.clear();
  for (const Change& c : batch) {
    // Key and value are copied because the batch only refers to the caller's data.
    values_.insert_or_assign(std::string(c.key), *c.value);
    lastBatch_.emplace_back(c.key);
  }
  ++commits_;
  return {};
}

const StoredValue* MemoryBackend::committed(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

}  // namespace bolt::store
