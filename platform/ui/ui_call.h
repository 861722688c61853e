#pragma once
// UiCall: an operation a button or field calls by name, set in scene data.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace bolt {
class Object;
}

namespace bolt::ui {

/// "Call `op` of the first `component` on `target`", with an optional argument. `arg` is text
/// read as the operation's parameter wants it ("3", "0.5", "true", any string); an operation
/// that takes an object gets `objectArg`. In scene files:
/// `{"target": "/GameHandler", "component": "GameHandler", "op": "Profile_pic", "arg": "2"}`.
struct UiCall {
  ObjectRef target;
  std::string component;
  std::string op;
  std::string arg;
  ObjectRef objectArg;

  static void reflect();
};

/// Runs each call in order. A call that cannot run (no target, no such component or
/// operation, an argument that does not fit) is logged with `owner`'s path and skipped.
/// `dynamicText`, when given, is the argument of operations that take one string (an input
/// field passes what was typed). Returns how many calls ran.
int invokeCalls(const std::vector<UiCall>& calls, const Object& owner, std::string_view what,
                const std::optional<std::string>& dynamicText = std::nullopt);

}  // namespace bolt::ui
