/*
 * Finds the scene's buttons of one name and clicks them in turn until one click succeeds.
 */
#include "app/autopilot_buttons.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace bolt::app {

bool pressShownButton(Engine& engine, std::string_view name) {
  auto* ui = engine.service<ui::UiSystem>();
  if (!ui) return false;
  std::vector<Object*> named;
  engine.activeScene().findAllByName(name, named);
  for (Object* o : named) {
    auto* button = o->activeInHierarchy() ? o->get<ui::Button>() : nullptr;
    // A failed click moves on to the next button of that name, so true and the log line both mean
    // a click went through.
    if (!button || !button->interactable || !ui->click(*button)) continue;
    engine.log().info("autoplay: pressed {}", name);
    return true;
  }
  return false;
}

}  // namespace bolt::app
