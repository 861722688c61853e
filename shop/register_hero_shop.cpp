/*
 * Registers the hero shop's component types by running each one's own static reflect. A component
 * added to this library needs its call added here too.
 */
#include "shop/register_hero_shop.h"

#include "shop/daily_reward.h"
#include "shop/gift_reward.h"
#include "shop/hero_colours.h"
#include "shop/inapppurchase.h"
#include "shop/showcase_effects.h"
#include "shop/time_manager.h"

namespace bolt::shop {

void registerHeroShopTypes() {
  inapppurchase::reflect();
  material_change::reflect();
  color::reflect();
  Color2::reflect();
  InappParticel::reflect();
  DeerVoiceInaap::reflect();
  gift_reward::reflect();
  DailyReward::reflect();
  TimeManager::reflect();
}

}  // namespace bolt::shop
