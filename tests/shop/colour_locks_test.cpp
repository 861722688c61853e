// The shop controller in a scene made in code: the nine colour locks at opening (hero 0's
// overlays follow "bought or not", heroes 1 and 2 leave any other value to the layout), and
// a shop whose scene supplies nothing, which must refuse quietly rather than fail.
#include <gtest/gtest.h>

#include "base/progress_keys.h"
#include "tests/shop/shop_fixture.h"

namespace bolt::shop::test {
namespace {


class ColourLockTest : public ShopTest {
 protected:
  /// Three overlay lists of four, each overlay laid out shown or hidden as `laidOut` says.
  inapppurchase* shopWithOverlays(bool laidOut) {
    Object* shopObject = make("Shop");
    for (const char* hero : {"t1", "t2", "t3"}) items.push_back(make(hero, nullptr, false)->ref());
    for (auto* list : {&lists[0], &lists[1], &lists[2]})
      for (int k = 0; k < 4; ++k) list->push_back(make("Lock", nullptr, laidOut)->ref());
    return add<inapppurchase>(shopObject, [&](inapppurchase& s) {
      s.items = items;
      s.ColorList = lists[0];
      s.ColorList1 = lists[1];
      s.ColorList2 = lists[2];
    });
  }
  bool shown(int hero, int colour) { return lists[hero][static_cast<size_t>(colour)].get()->activeSelf(); }

  std::vector<ObjectRef> items;
  std::vector<ObjectRef> lists[3];
};

TEST_F(ColourLockTest, OpeningShowsTheLocksOfColoursNotBought) {
  struct Case {
    int stored;
    bool laidOut;
    bool hero0, heroes12;  // the overlays shown after opening
  };
  const Case cases[] = {
      {0, false, true, true},   {0, true, true, true},    // not bought: locked
      {1, true, false, false},  {1, false, false, false},  // bought: open
      {2, true, false, true},   {2, false, false, false},  // anything else: hero 0 opens, 1 and 2 keep the layout
      {-1, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", laid out " << (c.laidOut ? "shown" : "hidden"));
    items.clear();
    for (auto& l : lists) l.clear();
    for (int k = 1; k <= 3; ++k) base::keys::color(k, "t1").set(c.stored);
    for (int n = 4; n <= 9; ++n) base::keys::color(n).set(c.stored);
    shopWithOverlays(c.laidOut);
    frames(1);
    for (int hero = 0; hero < 3; ++hero) {
      EXPECT_FALSE(shown(hero, 0)) << "hero " << hero << ": red is never locked";
      for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(shown(hero, k), hero == 0 ? c.hero0 : c.heroes12) << "hero " << hero << ", colour " << k;
    }
  }
}

TEST_F(ColourLockTest, EachKeyOpensOnlyItsOwnOverlay) {
  base::keys::color(2, "t1").set(1);
  base::keys::color(4).set(1);
  base::keys::color(9).set(1);
  shopWithOverlays(true);
  frames(1);
  const bool expected[3][4] = {{false, true, false, true}, {false, false, true, true}, {false, true, true, false}};
  for (int hero = 0; hero < 3; ++hero)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(shown(hero, k), expected[hero][k]) << "hero " << hero << ", colour " << k;
  EXPECT_EQ(base::keys::item("t1").get(), 1) << "opening owns hero 0";
  EXPECT_TRUE(items[0].get()->activeSelf());
}

TEST_F(ColourLockTest, AShopWithNothingWiredRefusesQuietly) {
  base::keys::Score.set(5000);
  auto* shop = add<inapppurchase>(make("Shop"));
  frames(2);
  for (auto op : {&inapppurchase::NextItem, &inapppurchase::PreviousItem, &inapppurchase::Buy,
                  &inapppurchase::FirstColor, &inapppurchase::SecondColor1, &inapppurchase::ThirdColo2r,
                  &inapppurchase::green, &inapppurchase::WatchVideo, &inapppurchase::HideBuy, &inapppurchase::Play})
    (shop->*op)();
  EXPECT_EQ(shop->currentItem, 0);
  frames(1);  // Play's scene change happens here, and the shop goes with its scene
  EXPECT_EQ(base::keys::Score.get(), 5000) << "nothing has a price, so nothing is sold";
  EXPECT_EQ(base::keys::Material.get(), 3);
  EXPECT_TRUE(logged("has no entry 0"));
}

}  // namespace
}  // namespace bolt::shop::test
