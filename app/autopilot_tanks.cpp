#include "app/autopilot_tanks.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace bolt::app {

void callTankWave(Engine& engine) {
  auto* ui = engine.service<ui::UiSystem>();
  if (!ui) return;
  std::vector<Object*> named;
  engine.activeScene().findAllByName("CallTanks", named);
  for (Object* o : named) {
    auto* button = o->activeInHierarchy() ? o->get<ui::Button>() : nullptr;
    if (!button || !button->interactable) continue;
    if (ui->click(*button)) engine.log().info("autoplay: pressed CallTanks");
    return;
  }
}

}  // namespace bolt::app
