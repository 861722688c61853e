// The gift offer's beat, its two buttons and the network check at each offer.
#include "shop/gift_reward.h"
#include "tests/shop/reward_fixture.h"

namespace bolt::shop::test {
namespace {

// Sets up a gift offer every 90 s, with its panel hidden and the score at 0.
class GiftRewardTest : public RewardTest {
 protected:
  GiftRewardTest() {
    panel = engine.create("GiftPanel");
    panel->setActive(false);
    gift = add<gift_reward>(engine.create("Gift"), [this](gift_reward& g) {
      g.gift_panel = panel->ref();
      g.gift_time = 90;
    });
    base::keys::Score.set(0);
  }
  /// Runs frames to `seconds` of game time since the engine started.
  bool shownAt(double seconds) {
    while (engine.time().time + 1e-9 < seconds) engine.frame(kFrame);
    // Time only runs forward, so a test has to ask for rising times; one already past runs no
    // frames and reports the present state.
    return panel->activeSelf();
  }

  Object* panel = nullptr;
  gift_reward* gift = nullptr;
};

// A cycle is 90 s of waiting plus the 6 s of the offer, whether or not it is answered early.
// Offers therefore start at 90, 186, 282 and 378 s.
TEST_F(GiftRewardTest, OffersEveryGiftTimeForSixSecondsAndAcceptingTwicePays100) {
  EXPECT_FALSE(shownAt(89.9));
  EXPECT_TRUE(shownAt(90.1));
  gift->accept_gift();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(base::keys::Score.get(), 50);
  EXPECT_FALSE(shownAt(185.9)) << "accepting does not shorten the cycle";
  EXPECT_TRUE(shownAt(186.1));
  gift->accept_gift();
  EXPECT_EQ(base::keys::Score.get(), 100);

  EXPECT_TRUE(shownAt(282.1));
  gift->reject_gift();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(base::keys::Score.get(), 100);
  EXPECT_TRUE(shownAt(378.1));
  EXPECT_TRUE(shownAt(383.9));
  EXPECT_FALSE(shownAt(384.1)) << "an offer left alone goes after 6 s";
}

TEST_F(GiftRewardTest, NoNetworkNoOfferUntilOneIsBack) {
  net::networkStatus(engine).force(net::Reachability::None);
  EXPECT_FALSE(shownAt(90.1));
  EXPECT_FALSE(shownAt(96.1));
  // The network is back at 96.1 s, but it is only looked at when an offer is due, so nothing shows
  // before 186.
  net::networkStatus(engine).force(net::Reachability::Carrier);
  EXPECT_FALSE(shownAt(185.9));
  EXPECT_TRUE(shownAt(186.1)) << "a carrier's network counts";
}

}  // namespace
}  // namespace bolt::shop::test
