#pragma once
// Registers the dialogue kit's component types.

namespace bolt::kits::dialogue {

void registerDialogueKitTypes();

}  // namespace bolt::kits::dialogue
