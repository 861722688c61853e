#pragma once
// Registers the world folder's component types (objectives, the bomb, the car slots).

namespace bolt::world {

void registerWorldTypes();

}  // namespace bolt::world
