#pragma once
// How driver commands name things: objects by path, components by registered type, fields by
// registered name (with dotted tails), class-wide fields, and the `Object` pseudo-component.
#include <functional>
#include <string>
#include <string_view>

#include "app/driver/args.h"
#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/data/value_json.h"

namespace bolt::app {

class Driver;

/// The pseudo-component every object answers to: active, activeSelf, name, tag, position,
/// rotation, parent.
inline constexpr std::string_view kObjectPseudoComponent = "Object";

/// "/A/B[2]/C" (active or persistent scene), "name:X" (first by name, active or not) or
/// "tag:X" (first active with the tag).
Result<Object*> resolveObject(const Engine& engine, std::string_view path);
/// The object named by the command argument `key` (a required path string).
Result<Object*> resolveObjectArg(const Engine& engine, Args& args, std::string_view key = "path");
/// The registered type of that name.
Result<const ComponentType*> resolveType(std::string_view typeName);
/// The first live component of the registered type (or one derived from it) on `o`.
Result<Component*> resolveComponent(const Object& o, std::string_view typeName);

/// A value a command reads or writes. `write` is empty for read-only values; a failed write
/// changes nothing.
struct FieldAccess {
  std::function<data::Json()> read;
  std::function<Result<void>(const data::Json&)> write;
  std::string label;  ///< "SampleCounter.count" for messages
};

/// The value named by `path` + `component` + `field`, or by `static` ("Type.field").
Result<FieldAccess> resolveField(Driver& driver, Args& args);

/// An object argument given as a path string or null (no object).
Result<ObjectRef> objectFromJson(const Engine& engine, const data::Json& j);

/// "field.2.inner" split into the registered field name and the dotted tail after it.
struct FieldPath {
  std::string_view name;
  std::string_view tail;
};
Result<FieldPath> splitFieldPath(std::string_view path);

/// Fails for a name that paths could not reach (empty, or with '/').
Result<void> checkObjectName(std::string_view name);

/// The names of an object's live components, in order.
std::vector<std::string> componentNames(const Object& o);

}  // namespace bolt::app
