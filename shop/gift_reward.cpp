/*
 * Runs an endless offer cycle from start: wait, show the panel if there is a network, wait again,
 * hide it. The two button handlers only hide the panel early and never touch the cycle's timing.
 */
#include "shop/gift_reward.h"

#include <algorithm>

#include "base/progress_keys.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/net/reachability.h"

namespace bolt::shop {

void gift_reward::start() { startSequence(offers()); }

Sequence gift_reward::offers() {
  for (;;) {
    // One round lasts gift_time + 6 s: with gift_time 30, offers come at 30 s, 66 s and 102 s. The
    // max turns a negative gift_time into no wait.
    co_await wait(std::max(gift_time, 0.0f));
    // Carrier data or a local network both count; the check is made afresh at every offer.
    if (net::networkStatus(engine()).reachability() != net::Reachability::None) showPanel(true);
    co_await wait(kOfferSeconds);
    showPanel(false);
  }
}

void gift_reward::accept_gift() {
  base::keys::Score.add(kGiftCoins);
  showPanel(false);
}

void gift_reward::reject_gift() { showPanel(false); }

void gift_reward::showPanel(bool on) {
  // A missing panel is logged only when it should be shown, so the hide that ends each round adds
  // no second line.
  if (Object* panel = gift_panel.get())
    panel->setActive(on);
  else if (on)
    engine().log().print("{}: gift_reward has no gift_panel to show", object().path());
}

void gift_reward::reflect() {
  Registry::get()
      .type<gift_reward>("gift_reward")
      .field("gift_panel", &gift_reward::gift_panel)
      .field("gift_time", &gift_reward::gift_time)
      .op("accept_gift", &gift_reward::accept_gift)
      .op("reject_gift", &gift_reward::reject_gift);
}

}  // namespace bolt::shop
