#pragma once
// Registration of the combat component types and records.

namespace bolt::combat {

/// Registers every component type and record of combat/; safe to call more than once.
void registerCombatTypes();

}  // namespace bolt::combat
