#pragma once
// The interface between the progress store's cache and the place its values are kept.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/result.h"

namespace bolt::store {

/// One stored value; the alternative is its type (int32, float, string), and a back-end keeps it.
using StoredValue = std::variant<int32_t, float, std::string>;

/// A key and its value as a back-end loads them.
struct StoredEntry {
  std::string key;
  StoredValue value;
};

/// A changed value handed to `commit`. Both point into the store's cache: valid during the call only.
struct Change {
  std::string_view key;
  const StoredValue* value;
};

/// Where the values live between runs. A back-end is made by its own factory (which may fail),
/// then belongs to one ProgressStore and is used from the main loop only. A phone back-end is a
/// new implementation of this, nothing else.
class StoreBackend {
 public:
  virtual ~StoreBackend() = default;
  /// Every stored value. Called once, when the store opens.
  virtual Result<std::vector<StoredEntry>> loadAll() = 0;
  /// Writes the batch in one transaction: all of it, or on failure none of it. A batch holds
  /// each key at most once; it is never empty.
  virtual Result<void> commit(std::span<const Change> batch) = 0;
  /// True when commits are accepted but not kept (another process owns the file).
  virtual bool readOnly() const { return false; }
  /// Where the values are, for log lines.
  virtual std::string describe() const = 0;
};

}  // namespace bolt::store
