/*
 * Looks the button up by name on each call, so no reference to it is kept between frames.
 */
#include "app/autopilot_pickups.h"

#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace bolt::app {

void pressPickButton(Engine& engine) {
  Object* o = engine.find("Pick");
  auto* button = o && o->activeInHierarchy() ? o->get<ui::Button>() : nullptr;
  if (button && button->acceptsPointer()) button->click();
}

}  // namespace bolt::app
