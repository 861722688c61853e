#pragma once
// Reflected values <-> JSON, shared by scene files, dumps and the automation driver.
// How a reference is written or read depends on the context, so callers pass the rules.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/registry.h"
#include "platform/core/result.h"

namespace bolt {
class Engine;
}

namespace bolt::data {

using Json = nlohmann::json;

/// How references appear in JSON in one context (a scene file, a dump, a driver answer).
struct RefCodec {
  /// Reads an object reference from its JSON form (a path string in files); null JSON is a null ref.
  std::function<Result<ObjectRef>(const Json&)> readObject;
  /// Writes an object reference; a null ref should come out as null.
  std::function<Json(ObjectRef)> writeObject;
  /// Writes a component reference (the driver shows UI texts as their string, and so on).
  std::function<Json(const ComponentHandle&, const TypeDesc&)> writeComponent;
  /// The engine whose objects `readObject` answers with; component references look their
  /// component up there, so a codec that reads them needs it.
  Engine* engine = nullptr;
  /// Optional: vets a non-empty asset address of the right kind as it is read (the content
  /// checker makes sure template files exist); its message is reported at the value.
  std::function<Result<void>(std::string_view kind, std::string_view address)> checkAsset;
};

/// A float as the shortest decimal that reads back as the same float (0.02, not
/// 0.019999999552965164); null when it is not finite.
Json floatJson(float v);

/// JSON of one value of type `t` at `value`.
Json toJson(const void* value, const TypeDesc& t, const RefCodec& refs);

/// The longest list a field takes from a file or the driver; content lists hold dozens, and a
/// list of millions would stall the load that reads it and every frame that walks it.
inline constexpr size_t kMaxListLength = 10'000;

/// Sets the value at `value` from JSON. On failure nothing is changed and the message names
/// `pointer` (the JSON pointer of `j` in its file, "" when there is no file) and what was expected.
/// A component reference reads its object through `refs.readObject`; when that answers a null
/// ref for a path (a codec that only checks syntax), the component reference is null too.
Result<void> fromJson(void* value, const TypeDesc& t, const Json& j, const RefCodec& refs, const std::string& pointer);

/// One JSON-pointer step for an object key ("a/b" -> "a~1b").
std::string escapePointer(std::string_view key);

/// A value reached by a dotted field path: its address and type.
struct FieldTarget {
  void* address = nullptr;
  const TypeDesc* type = nullptr;
};

/// Walks "field.2.inner" from a field of `owner` into lists (by index) and records (by name).
Result<FieldTarget> walkFieldPath(void* owner, const FieldDesc& first, std::string_view tail);

}  // namespace bolt::data
