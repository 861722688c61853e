/*
 * Lets driver commands read, write and probe the saved preferences in the engine's progress store.
 * A handler reads its arguments through Args, which notes problems as they come up, and stops at
 * args.ok() before it reads or changes a stored value. The two range helpers report an unfit
 * number the same way, so their empty result alone does not tell a missing argument from a bad
 * one.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/driver.h"
#include "platform/store/progress_service.h"

namespace bolt::app {

namespace {

std::optional<int32_t> int32Arg(Args& args, std::string_view key) {
  const auto v = args.optInteger(key);
  if (!v) return std::nullopt;
  // The argument is read wider than the store's int: 2147483648 is reported here, where the cast
  // below would wrap it to -2147483648.
  if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
    args.problem(fmt::format("\"{}\" is out of range for a 32-bit int", key));
    return std::nullopt;
  }
  return static_cast<int32_t>(*v);
}

// Beyond the float range the value would silently turn into infinity.
std::optional<float> floatArg(Args& args, std::string_view key) {
  const auto v = args.optNumber(key);
  if (!v) return std::nullopt;
  if (std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max())) {
    args.problem(fmt::format("\"{}\" is out of range for a 32-bit float", key));
    return std::nullopt;
  }
  return static_cast<float>(*v);
}

Reply prefsGet(Driver& d, const Json& command) {
  Args args(command);
  const std::string key = args.string("key");
  const std::string type = args.string("type");
  if (!args.ok()) return args.error();
  const store::ProgressStore& store = store::progressOf(d.engine());
  // The default is read inside each branch because the JSON type it must have follows from "type".
  if (type == "int") {
    // value_or(0) also covers up an out-of-range default, so the check that follows is what keeps
    // such a command from answering as if 0 had been given.
    const int32_t def = int32Arg(args, "default").value_or(0);
    if (!args.ok()) return args.error();
    return valueReply(store.getInt(key, def));
  }
  if (type == "float") {
    const float def = floatArg(args, "default").value_or(0.0f);
    if (!args.ok()) return args.error();
    return valueReply(data::floatJson(store.getFloat(key, def)));
  }
  if (type == "string") {
    const std::string def = args.optString("default").value_or("");
    if (!args.ok()) return args.error();
    return valueReply(store.getString(key, def));
  }
  return fail(fmt::format("\"type\" must be \"int\", \"float\" or \"string\", got \"{}\"", type));
}

Reply prefsSet(Driver& d, const Json& command) {
  Args args(command);
  const std::string key = args.string("key");
  // Counts the keys present, not the values that parse: a command with both "int" and "string"
  // counts 2 and is refused before anything is stored.
  const int given = int{args.has("int")} + int{args.has("float")} + int{args.has("string")};
  if (given != 1) args.problem("give exactly one of \"int\", \"float\" and \"string\"");
  const auto i = int32Arg(args, "int");
  const auto f = floatArg(args, "float");
  const auto s = args.optString("string");
  if (!args.ok()) return args.error();
  store::ProgressStore& store = store::progressOf(d.engine());
  if (i) store.setInt(key, *i);
  if (f) store.setFloat(key, *f);
  if (s) store.setString(key, *s);
  return Json::object();
}

Reply prefsHas(Driver& d, const Json& command) {
  Args args(command);
  const std::string key = args.string("key");
  if (!args.ok()) return args.error();
  return valueReply(store::progressOf(d.engine()).has(key));
}

}  // namespace

void addPrefsCommands(Driver& d) {
  d.addCommand("prefs.get", prefsGet);
  d.addCommand("prefs.set", prefsSet);
  d.addCommand("prefs.has", prefsHas);
}

}  // namespace bolt::app
