/*
 * Reads and writes component fields and calls operations by name, using the type descriptions that
 * components carry. JSON arguments become Arg values in toArg, guided by the parameter kinds of
 * the operation, and results go back to JSON in resultJson. A call targets one operation, on a
 * component or class-wide, while a message is sent to an object as a whole. Lookup and conversion
 * errors end the command before anything is invoked.
 */
#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "app/driver/addressing.h"
#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/driver.h"

namespace bolt::app {

namespace {

Reply get(Driver& d, const Json& command) {
  Args args(command);
  auto access = resolveField(d, args);
  if (!access) return Error{access.error()};
  return valueReply(access->read());
}

Reply set(Driver& d, const Json& command) {
  Args args(command);
  // Noted before the field is resolved and checked after it, so the find("value") below has
  // something to point to.
  if (!args.has("value")) args.problem("missing argument \"value\"");
  auto access = resolveField(d, args);
  if (!args.ok()) return args.error();
  if (!access) return Error{access.error()};
  // A field without a write function is read only.
  if (!access->write) return fail(access->label + " is read only");
  if (auto r = access->write(*args.find("value")); !r) return fail(r.error());
  return Json::object();
}

// Driver arguments are JSON; object parameters take a path string (or null).
Result<Arg> toArg(const Engine& engine, const Json& j, ArgKind want, size_t index) {
  // Converts by the JSON type; `want` matters just for strings. Lists and objects are refused, and
  // messages count arguments from 1.
  switch (j.type()) {
    case Json::value_t::null: return Arg{};
    case Json::value_t::boolean: return Arg{j.get<bool>()};
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      // Compared as a double so that integers beyond int, signed or unsigned, are caught before
      // the narrowing: 3000000000 is refused.
      const double v = j.get<double>();
      if (v < INT_MIN || v > INT_MAX) return fail(fmt::format("argument {} is out of range for an int", index + 1));
      return Arg{static_cast<int>(j.get<long long>())};
    }
    case Json::value_t::number_float: return Arg{j.get<float>()};
    case Json::value_t::string: {
      // The same text "Player" stays a string for a string parameter and is looked up as an object
      // for an object parameter.
      if (want != ArgKind::Object) return Arg{j.get<std::string>()};
      auto o = objectFromJson(engine, j);
      if (!o) return fail(fmt::format("argument {}: {}", index + 1, o.error()));
      return Arg{*o};
    }
    default: return fail(fmt::format("argument {} must be a number, bool, string or null, got {}", index + 1, describeJson(j)));
  }
}

// The "args" list or the single "arg", converted for `params` (used to know which strings are paths).
Result<std::vector<Arg>> readArgs(const Engine& engine, Args& args, const std::vector<ArgKind>& params) {
  const Json* list = args.find("args");
  const Json* single = args.find("arg");
  if (list && single) return fail("give \"arg\" or \"args\", not both");
  if (list && !list->is_array()) return fail(fmt::format("\"args\" must be a list, got {}", describeJson(*list)));
  // Both forms end up in one list: "arg": 5 equals "args": [5]. With neither key the list is
  // empty.
  std::vector<Json> given;
  if (list) given.assign(list->begin(), list->end());
  if (single) given.push_back(*single);
  std::vector<Arg> out;
  for (size_t i = 0; i < given.size(); ++i) {
    // Arguments past the end of `params` get kind None, so surplus strings stay plain text here.
    auto a = toArg(engine, given[i], i < params.size() ? params[i] : ArgKind::None, i);
    if (!a) return Error{a.error()};
    out.push_back(std::move(*a));
  }
  return out;
}

// Object references show as the driver's object view, which is null once the object is gone; an
// empty result is null too.
Json resultJson(const Driver& d, const Arg& r) {
  return std::visit(
      [&d](const auto& v) -> Json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<V, ObjectRef>) return d.objectView(v);
        else if constexpr (std::is_same_v<V, float>) return data::floatJson(v);  // as a float field reads
        else return Json(v);
      },
      r);
}

Reply call(Driver& d, const Json& command) {
  Args args(command);
  const std::string opName = args.string("op");
  const auto staticType = args.optString("static");
  if (!args.ok()) return args.error();

  // Stays null for a class-wide operation; otherwise it becomes the component the operation was
  // found on.
  void* self = nullptr;
  const OpDesc* op = nullptr;
  if (staticType) {
    auto type = resolveType(*staticType);
    if (!type) return Error{type.error()};
    op = (*type)->findStaticOp(opName);
    if (!op) return fail(fmt::format("{} has no class-wide operation '{}'", *staticType, opName));
  } else {
    auto o = resolveObjectArg(d.engine(), args);
    const std::string component = args.string("component");
    if (!args.ok()) return args.error();
    if (!o) return Error{o.error()};
    auto c = resolveComponent(**o, component);
    if (!c) return Error{c.error()};
    op = (*c)->type().findOp(opName);
    if (!op) return fail(fmt::format("{} has no operation '{}'", component, opName));
    self = *c;
  }
  // The operation has to be known by now, since its parameter kinds decide which strings are
  // paths.
  auto given = readArgs(d.engine(), args, op->params);
  if (!given) return Error{given.error()};
  // coerceArgs yields either an error text or the final argument list. std::get below depends on
  // the error case having returned.
  auto coerced = coerceArgs(*op, *given);
  if (auto* err = std::get_if<std::string>(&coerced)) return fail(*err);
  const Arg result = op->invoke(self, std::get<std::vector<Arg>>(coerced));
  // An operation without a result answers a bare ok, with no "value" field.
  if (op->result == ArgKind::None) return Json::object();
  return valueReply(resultJson(d, result));
}

Reply message(Driver& d, const Json& command) {
  Args args(command);
  auto o = resolveObjectArg(d.engine(), args);
  const std::string opName = args.string("op");
  if (!args.ok()) return args.error();
  if (!o) return Error{o.error()};
  // Paths become objects where the first receiver takes an object there.
  std::vector<ArgKind> params;
  // Just the first component that has the operation supplies the kinds. If none has it, `params`
  // stays empty and strings are passed on unchanged.
  for (const auto& c : (*o)->components())
    if (const OpDesc* op = c->type().findOp(opName)) {
      params = op->params;
      break;
    }
  auto given = readArgs(d.engine(), args, params);
  if (!given) return Error{given.error()};
  return valueReply((*o)->sendMessage(opName, *given));
}

}  // namespace

void addValueCommands(Driver& d) {
  d.addCommand("get", get);
  d.addCommand("set", set);
  d.addCommand("call", call);
  d.addCommand("message", message);
}

}  // namespace bolt::app
