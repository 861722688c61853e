/*
 * Passes the stall's operations on to the engine's ad, address, toast and reachability services.
 * Most calls finish at once, but a video pays out later through a callback. `start` has to
 * initialise the ads with the game id before a video can be watched.
 */
#include "app/samples/sample_stall.h"

#include "platform/ads/rewarded_ads.h"
#include "platform/core/registry.h"
#include "platform/net/address_opener.h"
#include "platform/net/reachability.h"
#include "platform/ui/toasts.h"

namespace bolt::app {

namespace {
constexpr const char* kPlacement = "stallVideo";
}

void SampleStall::start() { ads::rewardedAds(engine()).initialise(gameId, false); }

void SampleStall::OpenPage() { Open(page); }

// The caller gets the opener's own answer; `OpenPage` drops it.
bool SampleStall::Open(std::string address) { return net::addressOpener(engine()).open(address); }

void SampleStall::Notify(std::string text) { ui::toasts(engine()).show(std::move(text)); }

void SampleStall::NotifyLong(std::string text) { ui::toasts(engine()).show(std::move(text), true); }

void SampleStall::WatchVideo() {
  ads::RewardedAds& provider = ads::rewardedAds(engine());
  // Leaving here starts no show, so `coins` and `lastResult` stay as they were.
  if (!provider.isReady(kPlacement)) {
    Notify("No video right now");
    return;
  }
  // The show ends on a later frame, when this stall may be gone: hold a reference, not `this`.
  CompRef<SampleStall> self(this);
  provider.show(kPlacement, [self](ads::AdResult result) {
    // Null once the stall has been removed; the show's reward is then dropped.
    SampleStall* stall = self.get();
    if (!stall) return;
    // The result is not looked at before paying: with a reward of 50, a skipped show also takes
    // coins from 0 to 50.
    stall->coins += stall->reward;
    stall->lastResult = ads::adResultName(result);
  });
}

std::string SampleStall::Network() const { return std::string(net::reachabilityName(net::networkStatus(engine()).reachability())); }

void SampleStall::reflect() {
  Registry::get()
      .type<SampleStall>("SampleStall")
      .field("gameId", &SampleStall::gameId)
      .field("page", &SampleStall::page)
      .field("reward", &SampleStall::reward)
      .field("coins", &SampleStall::coins)
      .field("lastResult", &SampleStall::lastResult)
      .op("OpenPage", &SampleStall::OpenPage)
      .op("Open", &SampleStall::Open)
      .op("Notify", &SampleStall::Notify)
      .op("NotifyLong", &SampleStall::NotifyLong)
      .op("WatchVideo", &SampleStall::WatchVideo)
      .op("Network", &SampleStall::Network);
}

}  // namespace bolt::app
