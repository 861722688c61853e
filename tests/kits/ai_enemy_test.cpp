// EnemyAI on a real navmesh and physics world: noticing, chasing, striking, halting, patrols.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/register_anim.h"
#include "tests/kits/ai_fixture.h"

namespace bolt::kits::combat::test {
namespace {

using EnemyTest = AiTest;

// The start is 10 away and the fixture's agent tops out at speed 4 with acceleration 20, so half a
// second covers at most 1.6: 0.4 while speeding up for 0.2 s, then 1.2. That is enough to get
// under 9.5 yet far too little to strike.
TEST_F(EnemyTest, FindsChasesAndStrikesTheHeroWithItsBaseAttack) {
  TestSheet* h = hero({0, 0, 0});
  EnemyAI* grunt = enemy({0, 0, 10}, 7);
  const Vec3 start = grunt->object().position();
  play(0.5f);
  // Within the detect radius: it is after the hero and closing in, but not yet in reach.
  EXPECT_EQ(grunt->target(), &h->object());
  EXPECT_LT(flat(grunt->object().position(), h->object().position()), 9.5f);
  EXPECT_EQ(h->hits, 0);
  play(4);
  EXPECT_LE(flat(grunt->object().position(), h->object().position()), grunt->attackRange + grunt->rangeSlack);
  ASSERT_GT(h->hits, 0);
  // Armed from the enemy's own base attack (7), never the summed one (99).
  EXPECT_EQ(h->lastAmount, 7);
  EXPECT_LT(h->health, 100);
  EXPECT_NE(grunt->object().position(), start);
}

// The spans add up to checks at 0.1, 0.95 and 3.95 s. With a cooldown of 1 s the second swing is
// not yet due at 0.95, and the fifth, due at 4 s, stays just outside the last span.
TEST_F(EnemyTest, SwingsNoFasterThanItsCooldown) {
  TestSheet* h = hero({0, 0, 0});
  EnemyAI* grunt = enemy({0, 0, 1.5f}, 1, [](EnemyAI& e) { e.attackCooldown = 1.0f; });
  // Turning first would delay the opening swing and shift every count below.
  grunt->object().setEulerAngles({0, 180, 0});  // already facing the hero
  play(0.1f);
  ASSERT_EQ(grunt->attacks(), 1);
  play(0.85f);
  EXPECT_EQ(grunt->attacks(), 1);
  play(3.0f);
  EXPECT_EQ(grunt->attacks(), 4);  // at 0, 1, 2 and 3 s
  EXPECT_EQ(h->hits, 4);
}

TEST_F(EnemyTest, IgnoresAHeroBeyondItsRadiusAndGivesUpBeyondTheLargerOne) {
  TestSheet* h = hero({0, 0, -15});
  // Between 10 and 16 the outcome depends on whether it already has a target: 15 away goes
  // unnoticed, while 14 away keeps a chase going.
  EnemyAI* grunt = enemy({0, 0, 0}, 7, [](EnemyAI& e) {
    e.detectRadius = 10;
    e.loseRadius = 16;
  });
  play(1);
  EXPECT_EQ(grunt->target(), nullptr);
  EXPECT_LT(flat(grunt->object().position(), {0, 0, 0}), 0.01f);

  h->object().setPosition({0, 0, -9});
  play(1);
  EXPECT_EQ(grunt->target(), &h->object());
  // Stepping back past the detect radius but inside the lose radius keeps it on the hero.
  h->object().setPosition({0, 0, grunt->object().position().z - 14});
  play(0.3f);
  EXPECT_EQ(grunt->target(), &h->object());

  // Both are moved: 21 apart breaks the 16 limit, and the hero stands 19 from the enemy's home, so
  // walking back does not bring it within 10 again.
  h->object().setPosition({0, 0, 19});
  grunt->object().setPosition({0, 0, -2});
  play(0.3f);
  EXPECT_EQ(grunt->target(), nullptr);
  play(4);
  EXPECT_LT(flat(grunt->object().position(), {0, 0, 0}), 1.0f);  // back home
  EXPECT_EQ(h->hits, 0);
}

TEST_F(EnemyTest, AHitFromAfarMakesItNoticeTheHero) {
  TestSheet* h = hero({0, 0, -14});
  EnemyAI* grunt = enemy({0, 0, 0}, 7, [](EnemyAI& e) {
    e.detectRadius = 10;
    e.loseRadius = 16;
  });
  play(1);
  ASSERT_EQ(grunt->target(), nullptr);
  // Health is lowered directly, so the drop itself is all the enemy has to react to; at 14 the
  // hero is outside the detect radius but inside the lose radius.
  sheetOf(grunt)->health -= 5;  // a shot from the hero
  play(0.1f);
  EXPECT_EQ(grunt->target(), &h->object());
}

struct Halt {
  const char* name;
  std::function<void(TestSheet&)> apply;
};

TEST_F(EnemyTest, NeitherMovesNorStrikesWhileHalted) {
  const std::vector<Halt> halts = {
      {"frozen sheet", [](TestSheet& s) { s.frozen = true; }},
      {"freeze all", [](TestSheet&) { GlobalConditions::freezeAll = true; }},
      {"defeated", [](TestSheet& s) { s.health = 0; }},
  };
  for (const Halt& halt : halts) {
    SCOPED_TRACE(halt.name);
    // The "freeze all" case sets a static flag; left on, it would hold the next enemy still and
    // the "defeated" case would prove nothing.
    Registry::get().resetAllClassFields();
    TestSheet* h = hero({0, 0, 0});
    EnemyAI* grunt = enemy({0, 0, 6});
    play(0.4f);  // it has seen the hero and is on its way
    halt.apply(*sheetOf(grunt));
    // A moment to come to rest before the position is recorded.
    play(0.1f);
    const Vec3 at = grunt->object().position();
    const int attacks = grunt->attacks();
    play(3);
    EXPECT_LT(glm::length(grunt->object().position() - at), 0.01f);
    EXPECT_EQ(grunt->attacks(), attacks);
    EXPECT_EQ(h->hits, 0);
    h->object().destroy();
    grunt->object().destroy();
    // The old pair has to be gone before the next case makes its own hero and enemy.
    frames(1);
  }
}

TEST_F(EnemyTest, AFreezeDuringTheWindUpKeepsTheBlowFromLanding) {
  TestSheet* h = hero({0, 0, 0});
  EnemyAI* grunt = enemy({0, 0, 1.5f}, 7, [](EnemyAI& e) { e.attackDelay = 0.3f; });
  grunt->object().setEulerAngles({0, 180, 0});
  play(0.1f);
  // The swing counts from its start, while its blow is due only 0.3 s later, so the freeze falls
  // between the two.
  ASSERT_EQ(grunt->attacks(), 1);
  sheetOf(grunt)->frozen = true;
  play(1);
  EXPECT_EQ(h->hits, 0);
  sheetOf(grunt)->frozen = false;
  play(2);
  EXPECT_GT(h->hits, 0);  // thawed, it fights on
}

TEST_F(EnemyTest, StopsOnADefeatedHero) {
  TestSheet* h = hero({0, 0, 0});
  EnemyAI* grunt = enemy({0, 0, 1.5f}, 200);
  grunt->object().setEulerAngles({0, 180, 0});
  play(1);
  // A blow of 200 must leave health at exactly 0, not below it.
  ASSERT_EQ(h->health, 0);
  const int attacks = grunt->attacks();
  play(3);
  EXPECT_EQ(grunt->attacks(), attacks);
  EXPECT_EQ(grunt->target(), nullptr);
}

TEST_F(EnemyTest, WalksItsPatrolPointsInTurnWithoutATarget) {
  Object* a = make("PointA", {-8, 0, 8});
  Object* b = make("PointB", {8, 0, 8});
  EnemyAI* grunt = enemy({0, 0, 0}, 7, [&](EnemyAI& e) {
    e.patrolPoints = {a->ref(), b->ref()};
    e.patrolWait = 0.5f;
  });
  float nearestA = 1e9f, nearestB = 1e9f;
  bool bAfterA = false;
  // Point A is about 11.3 from the start and B another 16, roughly 7 s at speed 4 plus the wait,
  // so 12 s leaves room.
  for (int i = 0; i < static_cast<int>(12 / kFrame); ++i) {
    frames(1);
    const Vec3 p = grunt->object().position();
    nearestA = std::min(nearestA, flat(p, a->position()));
    // B is measured only once A has been reached. As a running minimum, nearestA stays under the
    // limit after the enemy walks off, so passing B first cannot satisfy the test.
    if (nearestA < 1.1f) {
      nearestB = std::min(nearestB, flat(p, b->position()));
      bAfterA = bAfterA || nearestB < 1.1f;
    }
  }
  EXPECT_LT(nearestA, 1.1f);
  EXPECT_TRUE(bAfterA);
}

TEST_F(EnemyTest, ShowsHitRunAttackAndDeathOnItsAnimator) {
  anim::registerAnimTypes();
  hero({0, 0, -17});
  EnemyAI* grunt = enemy({0, 0, 0});
  auto* animator = add<anim::Animator>(&grunt->object(), [](anim::Animator& a) {
    for (const char* s : {"Idle", "Run", "Attack", "Hit", "Death"}) a.states.push_back({s, {}, 1});
  });
  play(0.5f);
  EXPECT_EQ(animator->state(), "Idle");  // nobody in sight
  sheetOf(grunt)->health -= 1;           // shot from beyond the detect radius
  // Checked after a single frame because the hit state soon gives way to running.
  frames(1);
  EXPECT_EQ(animator->state(), "Hit");
  play(0.5f);
  EXPECT_EQ(animator->state(), "Run");  // after the hero that shot it
  EXPECT_TRUE(animator->GetBool("moving"));
  bool attacked = false;
  // The attack state may be brief, so each frame is looked at until it shows.
  for (int i = 0; i < 300 && !attacked; ++i) {
    frames(1);
    attacked = animator->state() == "Attack";
  }
  EXPECT_TRUE(attacked);
  sheetOf(grunt)->health = 0;
  frames(1);
  EXPECT_EQ(animator->state(), "Death");
  // Death has to last, not fall back to another state.
  play(1);
  EXPECT_EQ(animator->state(), "Death");
}

}  // namespace
}  // namespace bolt::kits::combat::test
