#pragma once
// The progress store: the game's one persistent memory of named integer, float and string values.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/result.h"
#include "platform/store/store_backend.h"

namespace bolt::store {

/// An integer written at open when its key is absent: the state a first start begins with.
struct Seed {
  std::string_view key;
  int32_t value;
};

/// Named values under case-sensitive keys. Every read is served from an in-memory cache and names
/// the default for an absent key; a write is seen at once by every later read; the changed keys
/// are committed to the back-end in one transaction at the end of each frame that changed any
/// (as the engine's end-of-frame system) and when the store is flushed or destroyed. A value
/// read as another type than it was written with reads as the reader's default. Main loop only.
class ProgressStore final : public System {
 public:
  /// Loads every value from `backend`. `log` must outlive the store (the engine's log does).
  static Result<std::shared_ptr<ProgressStore>> open(std::unique_ptr<StoreBackend> backend, Log& log);
  /// Commits what is still pending; a failure is logged.
  ~ProgressStore() override;
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  // Reads: never allocate
  int32_t getInt(std::string_view key, int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  /// The string, or "" when absent or not a string.
  std::string getString(std::string_view key) const;
  std::string getString(std::string_view key, std::string_view def) const;
  /// Whether the key holds a value of any type.
  bool has(std::string_view key) const;

  // Writes: replace the value and its type; writing what is already there changes nothing
  void setInt(std::string_view key, int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  /// Writes each seed whose key is absent (with any type); the seeds are committed like writes.
  void seed(std::span<const Seed> seeds);

  /// Commits the changed values now. False when the back-end refused: the values stay in memory
  /// and pending, and the next frame's end tries again. One log line per streak of failures.
  bool flush();
  /// Keys changed since the last successful commit.
  size_t pendingCount() const { return dirty_.size(); }
  /// True when this run's changes are kept in memory only (another process owns the file).
  bool readOnly() const { return backend_->readOnly(); }
  std::string describe() const { return backend_->describe(); }

  void endFrame(Engine&) override;

 private:
  struct Entry {
    StoredValue value;
    bool dirty = false;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  ProgressStore(std::unique_ptr<StoreBackend> backend, Log& log);
  const StoredValue* find(std::string_view key) const;
  template <class V>
  void write(std::string_view key, V&& value);

  std::unique_ptr<StoreBackend> backend_;
  Log& log_;
  Map values_;
  // Map nodes keep their address for the life of the map (no key is ever erased).
  std::vector<Map::value_type*> dirty_;
  std::vector<Change> batch_;
  bool failing_ = false;
};

}  // namespace bolt::store
