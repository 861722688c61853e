// CompanionAI on a real navmesh and physics world: following, coming back, fighting for the hero.
#include "tests/kits/ai_fixture.h"

namespace bolt::kits::combat::test {
namespace {

using CompanionTest = AiTest;

TEST_F(CompanionTest, FollowsItsMasterAndStandsAtTheFollowDistance) {
  TestSheet* h = hero({0, 0, 0});
  CompanionAI* buddy = companion({2, 0, 0}, 6, [&](CompanionAI& c) { c.master = h->object().ref(); });
  play(1);
  EXPECT_LT(flat(buddy->object().position(), {2, 0, 0}), 0.01f);  // close enough already

  h->object().setPosition({0, 0, 12});
  play(5);
  const float d = flat(buddy->object().position(), h->object().position());
  EXPECT_LE(d, buddy->followDistance + 0.2f);
  EXPECT_GT(d, 0.5f);  // beside the master, not on top of it
  EXPECT_EQ(buddy->teleports(), 0);
}

TEST_F(CompanionTest, FindsTheHeroWhenNoMasterIsSet) {
  TestSheet* h = hero({0, 0, 10});
  CompanionAI* buddy = companion({0, 0, 0});
  play(5);
  EXPECT_EQ(buddy->master.get(), &h->object());
  EXPECT_LE(flat(buddy->object().position(), h->object().position()), buddy->followDistance + 0.2f);
}

TEST_F(CompanionTest, ComesBackAtOnceWhenLeftFarBehind) {
  TestSheet* h = hero({0, 0, 0});
  CompanionAI* buddy = companion({1, 0, -1}, 6, [&](CompanionAI& c) {
    c.master = h->object().ref();
    c.teleportDistance = 15;
  });
  play(0.5f);
  h->object().setPosition({10, 0, 14});  // 17 units away across the floor
  frames(2);
  EXPECT_EQ(buddy->teleports(), 1);
  EXPECT_LE(flat(buddy->object().position(), h->object().position()), buddy->followDistance + 0.5f);
}

TEST_F(CompanionTest, FightsAnEnemyNearItForTheHerosSide) {
  TestSheet* h = hero({0, 0, 0});
  CompanionAI* buddy = companion({0, 0, 2}, 6, [&](CompanionAI& c) { c.master = h->object().ref(); });
  TestSheet* foe = character("Grunt", "Enemy", {0, 0, 7});
  TestSheet* far = character("FarGrunt", "Enemy", {-14, 0, -14});
  play(3);
  EXPECT_EQ(buddy->foe(), &foe->object());
  ASSERT_GT(foe->hits, 0);
  EXPECT_EQ(foe->lastAmount, 6);  // armed with the companion's summed attack, as the hero's side
  EXPECT_EQ(far->hits, 0);
  EXPECT_EQ(h->hits, 0);  // never the hero it follows

  foe->health = 0;  // defeated: it goes back to its master
  play(4);
  EXPECT_EQ(buddy->foe(), nullptr);
  EXPECT_LE(flat(buddy->object().position(), h->object().position()), buddy->followDistance + 0.2f);
}

TEST_F(CompanionTest, LeavesEnemiesBeyondItsLeash) {
  TestSheet* h = hero({0, 0, -10});
  CompanionAI* buddy = companion({0, 0, 0}, 6, [&](CompanionAI& c) {
    c.master = h->object().ref();
    c.guardRadius = 8;
    c.leashDistance = 8;
    c.followDistance = 12;  // it would otherwise walk away from the enemy anyway
  });
  TestSheet* foe = character("Grunt", "Enemy", {0, 0, 4});  // near the companion, 14 from the hero
  play(3);
  EXPECT_EQ(buddy->foe(), nullptr);
  EXPECT_EQ(foe->hits, 0);
}

TEST_F(CompanionTest, StandsStillWhileEverythingIsFrozen) {
  TestSheet* h = hero({0, 0, 0});
  CompanionAI* buddy = companion({0, 0, 2}, 6, [&](CompanionAI& c) { c.master = h->object().ref(); });
  TestSheet* foe = character("Grunt", "Enemy", {0, 0, 5});
  GlobalConditions::freezeAll = true;
  play(3);
  EXPECT_EQ(foe->hits, 0);
  EXPECT_LT(flat(buddy->object().position(), {0, 0, 2}), 0.01f);
  GlobalConditions::freezeAll = false;
  play(3);
  EXPECT_GT(foe->hits, 0);
}

}  // namespace
}  // namespace bolt::kits::combat::test
