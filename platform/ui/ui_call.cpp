/*
 * Runs operations that scene data names by string. For each call invokeCalls() resolves the target
 * object, the component type, the component and the operation, in that order, then argumentsFor()
 * converts the text argument to the operation's parameter kind. A failure at one of these steps
 * logs a reason and moves on, so one bad binding does not stop the ones after it.
 */
#include "platform/ui/ui_call.h"

#include <charconv>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/result.h"

namespace bolt::ui {

namespace {

template <class N>
std::optional<N> parseNumber(std::string_view s) {
  N n{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // from_chars stops at the first character it cannot use, so the end check rejects "3px", and
  // "2.5" for an int. Leading spaces and out-of-range numbers fail as well.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return n;
}

// The argument list of one call, or why it cannot be made.
Result<std::vector<Arg>> argumentsFor(const OpDesc& op, const UiCall& call, const std::optional<std::string>& dynamicText) {
  // An operation without parameters ignores whatever argument the call carries.
  if (op.params.empty()) return std::vector<Arg>{};
  if (op.params.size() > 1) return fail(fmt::format("'{}' takes {} arguments; a UI call passes at most one", op.name, op.params.size()));
  switch (op.params[0]) {
    case ArgKind::Int:
      if (auto n = parseNumber<int>(call.arg)) return std::vector<Arg>{*n};
      return fail(fmt::format("'{}' wants a whole number, the argument is \"{}\"", op.name, call.arg));
    case ArgKind::Float:
      if (auto n = parseNumber<float>(call.arg)) return std::vector<Arg>{*n};
      return fail(fmt::format("'{}' wants a number, the argument is \"{}\"", op.name, call.arg));
    case ArgKind::Bool:
      if (call.arg == "true" || call.arg == "1") return std::vector<Arg>{true};
      // An empty argument reads as false here, while for a number it is an error.
      if (call.arg == "false" || call.arg == "0" || call.arg.empty()) return std::vector<Arg>{false};
      return fail(fmt::format("'{}' wants true or false, the argument is \"{}\"", op.name, call.arg));
    // Typed text replaces `arg` for string parameters alone; an operation taking a number still
    // gets the one set in the call.
    case ArgKind::String: return std::vector<Arg>{dynamicText ? *dynamicText : call.arg};
    case ArgKind::Object: return std::vector<Arg>{call.objectArg};
    case ArgKind::None: break;
  }
  return fail("unsupported parameter");
}

}  // namespace

void UiCall::reflect() {
  Registry::get()
      .record<UiCall>("UiCall")
      .field("target", &UiCall::target)
      .field("component", &UiCall::component)
      .field("op", &UiCall::op)
      .field("arg", &UiCall::arg)
      .field("objectArg", &UiCall::objectArg);
}

// `owner` is used for logging after earlier calls have run, so it must stay alive through the
// whole loop.
int invokeCalls(const std::vector<UiCall>& calls, const Object& owner, std::string_view what,
                const std::optional<std::string>& dynamicText) {
  // A call may change the list (a binding that rewires the button), so run a copy.
  const std::vector<UiCall> list = calls;
  int ran = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const UiCall& call = list[i];
    auto skip = [&](const std::string& why) {
      owner.engine().log().print("ui: {}: {} {}: {}", owner.path(), what, i, why);
    };
    // Resolved when the call's turn comes, so it sees what earlier calls in the list did.
    Object* target = call.target.get();
    if (!target) {
      skip("no target object");
      continue;
    }
    const ComponentType* type = Registry::get().find(call.component);
    if (!type) {
      skip(fmt::format("no component type '{}'", call.component));
      continue;
    }
    Component* c = target->find(*type);
    if (!c) {
      skip(fmt::format("{} has no {}", target->path(), call.component));
      continue;
    }
    // The lookup uses the type named in the call, so an operation has to be found through that
    // type.
    const OpDesc* op = type->findOp(call.op);
    if (!op) {
      skip(fmt::format("{} has no operation '{}'", call.component, call.op));
      continue;
    }
    auto args = argumentsFor(*op, call, dynamicText);
    if (!args) {
      skip(args.error());
      continue;
    }
    op->invoke(c, *args);
    // Counts operations invoked, whatever they did; skipped calls have already left through
    // `continue`.
    ++ran;
  }
  return ran;
}

}  // namespace bolt::ui
