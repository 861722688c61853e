#pragma once
// Reading JSON that comes from outside (the cross-promotion feed): lenient lookups that never
// throw, and a parse that turns every malformed input into an error value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/result.h"

namespace bolt::net {

/// Containers nested deeper than this make a document malformed, so that hostile input cannot
/// exhaust the stack of anything that walks the tree.
inline constexpr int kMaxJsonDepth = 64;

/// One value of a parsed document, or a missing one. Lookups of members and elements that are
/// not there give a missing value, which answers every question (count 0, text "") and can be
/// looked into again, so `feed["games"][3]["icon"].text()` is always safe. Cheap to copy; a
/// value keeps its document alive, so it may outlive the `JsonValue` it was read from.
class JsonValue {
 public:
  /// A missing value.
  JsonValue() = default;

  /// The member `key` of an object; missing for anything else or an absent key.
  JsonValue operator[](std::string_view key) const;
  /// Element `index` of an array; missing for anything else or past the end.
  JsonValue operator[](std::size_t index) const;
  JsonValue member(std::string_view key) const { return (*this)[key]; }
  JsonValue at(std::size_t index) const { return (*this)[index]; }

  /// Members of an object, elements of an array, 0 for anything else.
  std::size_t count() const;
  /// Strings as they are; numbers as decimal text (integers exactly, other numbers as the
  /// shortest text that reads back the same: 1, 2.5, 1e+20); "true"/"false"; "" for null,
  /// objects, arrays and missing values.
  std::string text() const;
  /// A whole number: an integral JSON number within 64 bits, or a string that is an optional
  /// sign followed by decimal digits (no spaces) within 64 bits. Empty for anything else.
  std::optional<int64_t> integer() const;

  /// Not in the document (an absent key, an index past the end, a lookup into a scalar).
  bool missing() const { return node_ == nullptr; }
  /// Present and JSON null.
  bool isNull() const;
  bool isObject() const;
  bool isArray() const;
  bool isString() const;
  bool isNumber() const;
  bool isBool() const;

 private:
  friend Result<JsonValue> parseJson(std::string_view text);
  JsonValue(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* node)
      : document_(std::move(document)), node_(node) {}

  std::shared_ptr<const nlohmann::json> document_;
  const nlohmann::json* node_ = nullptr;
};

/// Parses a whole JSON text (UTF-8) into its root value. Malformed input, an empty text,
/// trailing garbage, invalid UTF-8 in strings and nesting beyond `kMaxJsonDepth` are errors
/// whose message says what and where ("at line 1, column 7: ..."). Never throws.
Result<JsonValue> parseJson(std::string_view text);

}  // namespace bolt::net
