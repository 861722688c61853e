#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/driver.h"

namespace bolt::app {

namespace {

// The window's focus as the engine hears it: a headless run loses and regains it here
// exactly as a window would report it.
Reply focus(Driver& d, const Json& command) {
  Args args(command);
  const std::optional<bool> focused = args.optBool("focused");
  if (!args.ok()) return args.error();
  if (focused) d.engine().setWindowFocused(*focused);
  return valueReply(d.engine().windowFocused());
}

}  // namespace

void addFocusCommands(Driver& d) { d.addCommand("focus", focus); }

}  // namespace bolt::app
