#pragma once
// The autopilot's use of the summoning skill: a companion at its side on the level of pets.
#include "platform/core/engine.h"

namespace bolt::app {

/// On the level whose foes are met with companions, with an enemy in sight and no companion
/// (an "Ally") at its side, the pilot presses the shown "Summon" button, as a thumb would. It
/// presses at most twice a second, so a body without the skill or a skill cooling down costs
/// nothing but the tap.
void summonCompanionWhenNeeded(Engine& engine, Object& hero, double now);

}  // namespace bolt::app
