#include "shop/register_hero_shop.h"

#include "shop/hero_colours.h"
#include "shop/inapppurchase.h"
#include "shop/showcase_effects.h"

namespace bolt::shop {

void registerHeroShopTypes() {
  inapppurchase::reflect();
  material_change::reflect();
  color::reflect();
  Color2::reflect();
  InappParticel::reflect();
  DeerVoiceInaap::reflect();
}

}  // namespace bolt::shop
