/*
 * Lets a command read or override the reachability that the engine's network service reports, and
 * list what its address opener has opened. Both handlers look their service up on each call and
 * fail when none is installed.
 */
#include <fmt/format.h>

#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/driver.h"
#include "platform/net/address_opener.h"
#include "platform/net/reachability.h"

namespace bolt::app {

namespace {

// "auto" drops the override and goes back to what the machine's interfaces say; without an
// argument the command only reads.
Reply network(Driver& d, const Json& command) {
  Args args(command);
  const auto wanted = args.optString("reachability");
  if (!args.ok()) return args.error();
  auto* status = d.engine().service<net::NetworkStatus>();
  if (!status) return fail("no network status is installed");
  if (wanted) {
    if (*wanted == "auto") {
      status->clearForce();
    } else if (auto r = net::parseReachability(*wanted)) {
      status->force(*r);
    } else {
      // An unknown word fails before the override is touched, so the earlier setting stays.
      return fail(fmt::format("\"reachability\" must be none, carrier, local or auto, got \"{}\"", *wanted));
    }
  }
  // Read back after any change, so the answer is what the service now reports.
  return valueReply(std::string(net::reachabilityName(status->reachability())));
}

Reply urls(Driver& d, const Json&) {
  auto* opener = d.engine().service<net::AddressOpener>();
  if (!opener) return fail("no address opener is installed");
  return valueReply(opener->opened());
}

}  // namespace

void addNetCommands(Driver& d) {
  d.addCommand("network", network);
  d.addCommand("urls", urls);
}

}  // namespace bolt::app
