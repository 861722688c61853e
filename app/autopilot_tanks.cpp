/*
 * Leaves finding and pressing the button to the shared helper.
 */
#include "app/autopilot_tanks.h"

#include "app/autopilot_buttons.h"

namespace bolt::app {

void callTankWave(Engine& engine) { pressShownButton(engine, "CallTanks"); }

}  // namespace bolt::app
