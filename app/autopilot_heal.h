#pragma once
// The autopilot's way to a heal pick-up: a player low on health walks to the green cross first.
#include "platform/core/engine.h"

namespace bolt::app {

/// The nearest shown heal pick-up when the hero's health is below `below` of its maximum (and
/// below the 100 a pick-up gives, so it never walks to one that would lower it), else none.
Object* healPickupWanted(Engine& engine, Object& hero, float below);

/// The hero's health and maximum as its status panel shows them; {0, 0} without a sheet.
struct HealthReading {
  int health = 0;
  int maximum = 0;
};
HealthReading heroHealth(Object& hero);

}  // namespace bolt::app
