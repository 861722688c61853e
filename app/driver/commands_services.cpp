#include <array>

#include <fmt/format.h>

#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/driver.h"

namespace bolt::app {

namespace {

Reply logs(Driver& d, const Json& command) {
  Args args(command);
  const auto contains = args.optString("contains");
  if (!args.ok()) return args.error();
  Json lines = Json::array();
  for (const std::string& line : d.engine().log().lines())
    if (!contains || line.find(*contains) != std::string::npos) lines.push_back(line);
  return valueReply(std::move(lines));
}

Reply quit(Driver& d, const Json&) {
  d.requestQuit();
  return Json::object();
}

// Commands of systems that are not built yet. They sit in the table so that a caller learns
// what is missing instead of "unknown command"; each system replaces its entries.
struct Pending {
  const char* command;
  const char* system;
};
// Every system is in now; a new one adds its entries here until its commands exist.
constexpr std::array<Pending, 0> kPending{};

}  // namespace

void addServiceCommands(Driver& d) {
  d.addCommand("logs", logs);
  d.addCommand("quit", quit);
  for (const Pending& p : kPending) {
    const std::string message = fmt::format("not available yet: needs the {}", p.system);
    d.addCommand(p.command, [message](Driver&, const Json&) -> Reply { return fail(message); });
  }
}

}  // namespace bolt::app
