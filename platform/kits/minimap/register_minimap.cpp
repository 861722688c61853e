#include "platform/kits/minimap/register_minimap.h"

#include "platform/kits/minimap/minimap.h"

namespace bolt::kits::minimap {

void registerMiniMapTypes() {
  MiniMap::reflect();
  MiniMapMarker::reflect();
}

}  // namespace bolt::kits::minimap
