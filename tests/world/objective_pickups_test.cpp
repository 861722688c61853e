// The objective pick-ups: each reacts once to the hero, and only to the hero; the cage opens on
// the count.
#include <gtest/gtest.h>

#include <string>

#include "base/level_counters.h"
#include "tests/world/world_fixture.h"
#include "world/objective_pickups.h"

namespace bolt::world::test {
namespace {

using PickupTest = WorldTest;

// Runs one scene through each type in the table. An enemy enters the trigger first and must change
// nothing, then two walkers tagged Player enter together. The second walker is what tests "once":
// a pick-up that answered both entries would take NOK from 3 to 5, where the table expects 4.
TEST_F(PickupTest, EachPickupCountsOrRevealsOnceForTheHero) {
  struct Case {
    std::string type;
    int counts;
    bool reveals;
  };
  const Case cases[] = {{"keycatch", 0, true}, {"REMOTE", 1, false}, {"keyy", 1, false}, {"mapbox", 0, true},
                        {"cube_testing", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Starting from 3 instead of 0 separates adding from assigning: a counting pick-up must leave
    // 4, and one that only reveals must leave 3.
    base::LevelCounters::NOK = 3;
    Object* remote = engine.create("Remote");
    remote->setActive(false);
    Object* key = engine.create("Key");
    key->setPosition({0, 0.5f, 0});
    auto* box = key->add<physics::BoxCollider>();
    box->size = Vec3(2);
    box->isTrigger = true;
    const ComponentType* type = Registry::get().find(c.type);  // by the name scenes use
    ASSERT_NE(type, nullptr);
    // Only keycatch and mapbox receive the remote here. For the other types it stays unlinked, so
    // it must still be inactive at the end of the case.
    key->add(*type, [&](Component& k) {
      if (auto* catcher = dynamic_cast<keycatch*>(&k)) catcher->remote = remote->ref();
      if (auto* crate = dynamic_cast<mapbox*>(&k)) crate->Enemies = remote->ref();
    });
    Object* enemy = walker("Enemy", "Enemy");
    // Two hero colliders (the hero and a companion tagged the same) walk in during one step.
    Object* hero = walker("Hero", "Player");
    Object* twin = walker("Twin", "Player");
    frames(2);

    enemy->setPosition({0, 1, 0});
    play(0.2f);
    EXPECT_NE(engine.find("Key"), nullptr) << "an enemy takes nothing";
    EXPECT_EQ(base::LevelCounters::NOK, 3);

    hero->setPosition({0, 1, 0.3f});
    twin->setPosition({0, 1, -0.3f});
    play(0.2f);
    EXPECT_EQ(engine.find("Key"), nullptr);
    EXPECT_EQ(base::LevelCounters::NOK, 3 + c.counts);
    EXPECT_EQ(remote->activeSelf(), c.reveals);

    // The case's objects go before the next case creates others under the same names. The extra
    // frame lets the removals take effect.
    for (Object* o : {remote, enemy, hero, twin}) o->destroy();
    frames(1);
  }
}

// Follows the two pick-ups as a chain: the key at the origin switches on the remote six units
// away, and only the remote adds to NOK.
TEST_F(PickupTest, AKeyRevealsTheRemoteAndTheRemoteCountsOnce) {
  base::LevelCounters::NOK = 0;
  auto* remote = pickup<REMOTE>("Remote", {6, 0.5f, 0});
  remote->object().setActive(false);
  pickup<keycatch>("Key", {0, 0.5f, 0})->remote = remote->object().ref();
  Object* hero = walker("Hero", "Player");
  frames(2);
  hero->setPosition({0, 1, 0});
  play(0.2f);
  ASSERT_TRUE(remote->object().activeSelf());
  EXPECT_EQ(base::LevelCounters::NOK, 0);
  // The first visit takes the remote. The second crosses the same spot after it has gone, so NOK
  // has to stay at 1.
  for (int visit = 0; visit < 2; ++visit) {
    hero->setPosition({6, 1, 0});
    play(0.2f);
    hero->setPosition({50, 1, 50});
    play(0.2f);
  }
  EXPECT_EQ(engine.find("Remote"), nullptr);
  EXPECT_EQ(base::LevelCounters::NOK, 1);
}

TEST_F(PickupTest, TheCageOpensAtTheFifthCountNotBefore) {
  base::LevelCounters::enemies_count = 5;
  base::LevelCounters::NOK = 0;
  Object* cage = engine.create("Cage");
  Object* holder = engine.create("Prisoner");
  // The component sits on a separate holder and reaches the cage by reference, so switching the
  // cage off does not switch off the object that does the watching.
  holder->add<cageee>()->cage = cage->ref();
  for (int count = 1; count <= 5; ++count) {
    base::LevelCounters::NOK = count;
    frames(1);
    // With enemies_count at 5 the cage is still active for counts 1 to 4 and inactive at 5.
    // Opening means deactivating the cage object.
    EXPECT_EQ(cage->activeSelf(), count < 5) << "count " << count;
  }
}

}  // namespace
}  // namespace bolt::world::test
