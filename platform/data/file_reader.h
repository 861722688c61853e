#pragma once
// FileReader: the shared core of the small readers of content files (sounds, clips).
#include <span>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/data/value_json.h"

namespace bolt::data {

/// "an object", "a list", "a string", "a number", "a boolean" or "null", for messages.
std::string describeValue(const Json& j);

/// Reads one content file; every message names the file and the JSON pointer of the bad value
/// ("sounds/coin.json: /layers/0/wave: ..."), as the scene loader's do. Derive a reader per
/// format and add its own value kinds next to these.
class FileReader {
 public:
  explicit FileReader(std::string_view file) : file_(file) {}

  Error at(const std::string& ptr, std::string_view what) const;
  /// `j` must be an object holding only `allowed` keys; `what` names it in the message.
  Result<void> keys(const Json& j, const std::string& ptr, std::span<const std::string_view> allowed,
                    std::string_view what) const;
  /// A number from `lo` to `hi`, both included.
  Result<float> number(const Json& j, const std::string& ptr, float lo, float hi) const;

 protected:
  std::string_view file_;
};

}  // namespace bolt::data
