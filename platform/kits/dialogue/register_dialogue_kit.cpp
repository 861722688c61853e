/*
 * Enters DialogueScript, with its fields and operations, in the type registry.
 */
#include "platform/kits/dialogue/register_dialogue_kit.h"

#include "platform/kits/dialogue/dialogue_script.h"

namespace bolt::kits::dialogue {

void registerDialogueKitTypes() { DialogueScript::reflect(); }

}  // namespace bolt::kits::dialogue
