/*
 * Registers the two rewarded-video components by running each one's static reflect.
 */
#include "shop/register_shop.h"

#include "shop/rewarded_video.h"

namespace bolt::shop {

void registerShopTypes() {
  RewardedVideo::reflect();
  videoAdManager::reflect();
}

}  // namespace bolt::shop
