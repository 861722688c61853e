#pragma once
// Registers the mini-map kit's component types.

namespace bolt::kits::minimap {

void registerMiniMapTypes();

}  // namespace bolt::kits::minimap
