// Coins: a coin pays 20 two seconds after it is taken, read from the store then; a heap pays
// nothing; a collector that goes within the 2 s takes the coin's 20 with it.
#include <gtest/gtest.h>

#include <fstream>

#include "base/progress_keys.h"
#include "tests/world/world_fixture.h"
#include "world/coins.h"

namespace bolt::world::test {
namespace {

class CoinsTest : public WorldTest {
 protected:
  // Writes the template that Coins_Pick copies, and starts the stored score at 100. The score does
  // not belong to the scene, so the tests set it again at the start of each round.
  CoinsTest() {
    std::ofstream(dir / "templates" / "CoinPicture.json") << R"({"objects": [{"name": "CoinPicture"}]})";
    base::keys::Score.set(100);
  }
  // Makes a unit box that reports a touch without blocking the hero. The tag decides whether
  // taking it pays.
  Object* coin(const char* name, const char* tag, Vec3 at) {
    Object* c = engine.create(name);
    c->setTag(tag);
    c->setPosition(at);
    auto* box = c->add<physics::BoxCollider>();
    box->size = Vec3(1);
    box->isTrigger = true;
    return c;
  }
  /// The hero on its mover carries the collector; `T` is Coins_Pick or Coins_Trig.
  template <class T>
  T* collector(Object*& hero) {
    // Hands the new hero back through the reference, because the tests move and destroy it, while
    // the return value is the collector on it.
    hero = walker("Hero", "Player");
    T* c = hero->add<T>();
    // The two collectors give Coin_picture different types: Coins_Pick holds a template to copy,
    // Coins_Trig a reference to an object already in the scene. The branch must be chosen at
    // compile time, as the other one would not compile.
    if constexpr (std::is_same_v<T, Coins_Pick>) c->Coin_picture.path = "template:CoinPicture";
    else {
      picture = engine.create("CoinShown");
      picture->setActive(false);
      c->Coin_picture = picture->ref();
    }
    return c;
  }
  int score() { return base::keys::Score.get(); }
  size_t pictures() {
    std::vector<Object*> found;
    engine.activeScene().findAllByName("CoinPicture", found);
    return found.size();
  }
  Object* picture = nullptr;
};

// The first coin is touched at about 0 s and the second at about 1 s. The score is read near 1.9,
// 2.1 and 3.1 s: 100 + 5 = 105, then 125, then 145. A score remembered at the touch would lose the
// 5.
TEST_F(CoinsTest, TwoCoinsASecondApartPayAtTwoAndThreeSecondsAndTheirPicturesGoInStep) {
  for (bool trig : {true, false}) {
    SCOPED_TRACE(trig ? "Coins_Trig" : "Coins_Pick");
    base::keys::Score.set(100);
    Object* hero = nullptr;
    if (trig) collector<Coins_Trig>(hero);
    else collector<Coins_Pick>(hero);
    coin("Coin1", "coin", {0, 1, 0});
    coin("Coin2", "coin", {10, 1, 0});
    frames(2);
    hero->setPosition({0, 1, 0});
    frames(1);
    EXPECT_EQ(engine.find("Coin1"), nullptr);
    play(1.0f);
    hero->setPosition({10, 1, 0});
    frames(1);
    base::keys::Score.add(5);  // another component's change in between stands
    play(0.9f);
    EXPECT_EQ(score(), 105) << "nothing is paid at the touch";
    if (!trig) {
      EXPECT_EQ(pictures(), 2u);
    }
    play(0.2f);
    EXPECT_EQ(score(), 125);
    if (trig) {
      EXPECT_FALSE(picture->activeSelf()) << "hidden at 2 s though the second timer runs";
    } else {
      EXPECT_EQ(pictures(), 1u) << "the first picture goes at its own 2 s";
    }
    play(1.0f);
    EXPECT_EQ(score(), 145);
    if (trig) {
      EXPECT_FALSE(picture->activeSelf());
    } else {
      EXPECT_EQ(pictures(), 0u);
    }
    hero->destroy();
    if (picture) picture->destroy();
    picture = nullptr;  // the next collector may have none of its own
    frames(1);
  }
}

// Covers a heap, a coin whose collector leaves early and a coin left to pay, the last as a control
// that the same steps do earn 20.
TEST_F(CoinsTest, AHeapPaysNothingAndACollectorGoneWithinTwoSecondsLosesTheCoin) {
  struct Case {
    const char* tag;
    bool leaveEarly;
    int paid;
  };
  const Case cases[] = {{"coins", false, 0}, {"coin", true, 0}, {"coin", false, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.leaveEarly ? " left early" : ""));
    base::keys::Score.set(100);
    Object* hero = nullptr;
    collector<Coins_Trig>(hero);
    coin("Taken", c.tag, {0, 1, 0});
    frames(2);
    hero->setPosition({0, 1, 0});
    play(0.1f);
    EXPECT_EQ(engine.find("Taken"), nullptr);
    EXPECT_TRUE(picture->activeSelf());
    play(1.0f);
    // About 1.1 s after the touch, so the payment is still pending. The wait that follows ends
    // near 2.6 s, well past the time it would have come.
    if (c.leaveEarly) hero->destroy();
    play(1.5f);
    EXPECT_EQ(score(), 100 + c.paid);
    if (c.leaveEarly) {
      EXPECT_TRUE(picture->activeSelf()) << "a collector that went does not clear its picture";
    }
    if (!c.leaveEarly) hero->destroy();
    // The picture belongs to the scene and outlives its collector, so the test removes it before
    // the next round makes another.
    picture->destroy();
    frames(1);
  }
}

}  // namespace
}  // namespace bolt::world::test
