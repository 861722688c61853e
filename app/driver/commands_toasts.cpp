/*
 * Answers the toasts command with the text and length flag of each toast the service currently
 * shows, in the service's order; with none shown the value is an empty list.
 */
#include "app/driver/commands.h"
#include "app/driver/driver.h"
#include "platform/ui/toasts.h"

namespace bolt::app {

namespace {

Reply toasts(Driver& d, const Json&) {
  auto* service = d.engine().service<ui::Toasts>();
  if (!service) return fail("no toast service is installed");
  Json list = Json::array();
  for (const ui::Toast& t : service->shown()) list.push_back(Json{{"text", t.text}, {"long", t.isLong}});
  return valueReply(std::move(list));
}

}  // namespace

void addToastCommands(Driver& d) { d.addCommand("toasts", toasts); }

}  // namespace bolt::app
