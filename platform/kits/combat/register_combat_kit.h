#pragma once
// Registers the action-combat kit's component types and records.

namespace bolt::kits::combat {

void registerCombatKitTypes();

}  // namespace bolt::kits::combat
