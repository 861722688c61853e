/*
 * Describes the mini-map's component types to the registry, so that one call covers them all.
 */
#include "platform/kits/minimap/register_minimap.h"

#include "platform/kits/minimap/minimap.h"
#include "platform/kits/minimap/objective_pointer.h"

namespace bolt::kits::minimap {

void registerMiniMapTypes() {
  MiniMap::reflect();
  MiniMapMarker::reflect();
  ObjectivePointer::reflect();
}

}  // namespace bolt::kits::minimap
