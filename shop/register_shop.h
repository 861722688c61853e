#pragma once
// Registration of the shop and rewards folder's components.

namespace bolt::shop {

void registerShopTypes();

}  // namespace bolt::shop
