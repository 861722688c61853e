#pragma once
// Registers the cross-promotion components.

namespace bolt::crosspromo {

void registerCrossPromoTypes();

}  // namespace bolt::crosspromo
