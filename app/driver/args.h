#pragma once
// Typed reading of a command's arguments, keeping the first problem for the answer.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/core/types.h"
#include "platform/data/value_json.h"

namespace bolt::app {

/// Reads arguments of one command object. Each getter returns a neutral value on a problem
/// and remembers the first one, so a handler reads everything, then checks `ok()` once.
class Args {
 public:
  explicit Args(const data::Json& command) : command_(command) {}

  bool has(std::string_view key) const;
  /// The raw argument, or null when absent.
  const data::Json* find(std::string_view key) const;

  std::string string(std::string_view key);
  std::optional<std::string> optString(std::string_view key);
  std::optional<double> optNumber(std::string_view key);
  std::optional<long long> optInteger(std::string_view key);
  std::optional<bool> optBool(std::string_view key);
  /// [x, y, z]; for rotations these are Euler degrees.
  std::optional<Vec3> optVec3(std::string_view key);
  /// A JSON object argument.
  const data::Json* optObject(std::string_view key);

  /// Records a problem found by the handler itself (the first one wins).
  void problem(std::string message);
  bool ok() const { return !problem_; }
  Error error() const { return Error{problem_.value_or("")}; }

 private:
  const data::Json* typed(std::string_view key, bool (data::Json::*is)() const noexcept, std::string_view what);

  const data::Json& command_;
  std::optional<std::string> problem_;
};

/// The JSON type name used in messages: "a number", "a string", ...
std::string describeJson(const data::Json& j);

}  // namespace bolt::app
