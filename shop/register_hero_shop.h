#pragma once
// Registration of the hero shop's components (library bolt_shop, which builds on the
// rewarded-video service and so cannot share its registration list).

namespace bolt::shop {

void registerHeroShopTypes();

}  // namespace bolt::shop
