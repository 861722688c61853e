/*
 * One timer paces both kinds of button, and a turret button goes before the fire buttons.
 */
#include "app/autopilot_turret.h"

#include "app/autopilot_buttons.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace bolt::app {

namespace {
constexpr double kShootEvery = 2.0;
constexpr std::array<std::string_view, 3> kFireButtons{"TorretFire", "TorretSide", "TorretUp"};
constexpr std::array<std::string_view, 3> kTurretButtons{"turret_btn0", "turret_btn1", "turret_btn2"};
}  // namespace

bool TurretPilot::press(std::string_view name) { return pressShownButton(engine_, name); }

void TurretPilot::tick(double now) {
  if (now < nextShot_) return;
  // Set before the search, so a tick that finds no button waits as well.
  nextShot_ = now + kShootEvery;
  for (std::string_view name : kTurretButtons)
    if (press(name)) return;
  // The index moves past buttons that were not pressed too: after index 1 fires, index 2 is tried
  // first.
  for (size_t tried = 0; tried < kFireButtons.size(); ++tried)
    if (press(kFireButtons[nextButton_++ % kFireButtons.size()])) return;
}

}  // namespace bolt::app
