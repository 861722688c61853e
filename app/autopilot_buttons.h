#pragma once
// Pressing a button of the scene as the player would: the first shown, interactable one of a name.
#include <string_view>

namespace bolt {
class Engine;
}

namespace bolt::app {

/// Clicks the first active, interactable button called `name` in the running scene (a hidden
/// panel may hold one of the same name); logs the press. Returns whether one was pressed.
bool pressShownButton(Engine& engine, std::string_view name);

}  // namespace bolt::app
