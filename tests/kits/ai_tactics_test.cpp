// EnemyAI's ranged attack and tactics on a real navmesh and physics world.
#include "tests/kits/ai_fixture.h"

namespace bolt::kits::combat::test {
namespace {

class TacticsTest : public AiTest {
 protected:
  TacticsTest() {
    writeTemplate("Bolt", R"({"name": "Bolt", "tag": "bolt", "components": [
      {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.3}},
      {"type": "Rigidbody", "fields": {"mass": 0.2, "useGravity": false, "canSleep": false}},
      {"type": "HitVolume", "fields": {"shooterTag": "Enemy", "singleHit": true, "showPopup": false}}]})");
  }

  /// An enemy with the test's shot; `tactic` as given.
  EnemyAI* gunner(Vec3 at, const std::string& tactic, const std::function<void(EnemyAI&)>& init = {}) {
    return enemy(at, 7, [&](EnemyAI& e) {
      e.tactic = tactic;
      e.shotTemplate.path = "template:Bolt";
      e.shotSpread = 0;
      e.detectRadius = 18;
      e.loseRadius = 26;
      if (init) init(e);
    });
  }
  Object* coverPoint(Vec3 at) { return make("CoverPoint", at, "Cover"); }
  /// Plays until `done` holds or `seconds` ran out; answers whether it held.
  bool playUntil(float seconds, const std::function<bool()>& done) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
};

TEST_F(TacticsTest, AGunnerWalksInToItsDistanceAndShootsOnlyAfterItsWindUp) {
  TestSheet* h = hero({0, 0, 0});
  EnemyAI* g = gunner({0, 0, 15}, "rush", [](EnemyAI& e) {
    e.shotDistance = 8;
    e.shotRange = 12;
  });
  ASSERT_TRUE(playUntil(6, [&] { return g->aiming(); }));
  EXPECT_EQ(g->shots(), 0);
  play(g->shotWindUp - 0.1f);
  EXPECT_EQ(g->shots(), 0);
  play(0.2f);
  EXPECT_EQ(g->shots(), 1);
  play(5);
  // It keeps its distance: no nearer than it chose, never close enough to swing.
  const float d = flat(g->object().position(), h->object().position());
  EXPECT_GT(d, 7.0f);
  EXPECT_LT(d, 9.6f);
  EXPECT_EQ(g->attacks(), 0);
  EXPECT_GE(g->shots(), 3);
  EXPECT_GT(h->hits, 0);
  EXPECT_EQ(h->lastAmount, 7);  // armed from the enemy's base attack
}

TEST_F(TacticsTest, AShotHitsAHeroWhoStandsAndMissesOneWhoStepsAside) {
  for (const bool stepAside : {false, true}) {
    SCOPED_TRACE(stepAside ? "steps aside" : "stands");
    TestSheet* h = hero({0, 0, 0});
    EnemyAI* g = gunner({0, 0, 10}, "rush", [](EnemyAI& e) {
      e.shotDistance = 12;
      e.shotCooldown = 10;
    });
    g->object().setEulerAngles({0, 180, 0});
    ASSERT_TRUE(playUntil(2, [&] { return g->aiming(); }));
    if (stepAside) h->object().setPosition({2.5f, 0, 0});
    play(g->shotWindUp + 1.0f);
    EXPECT_EQ(g->shots(), 1);
    EXPECT_EQ(h->hits, stepAside ? 0 : 1);
    // A shot that struck is gone at once; one that missed flies on until its life is up.
    EXPECT_EQ(countTagged("bolt"), stepAside ? 1 : 0);
    play(g->shotLife);
    EXPECT_EQ(countTagged("bolt"), 0);
    engine.destroyNow(&h->object());
    engine.destroyNow(&g->object());
  }
}

TEST_F(TacticsTest, AGunnerWithAWallInItsLineOfFireWalksOnUntilItHasAShot) {
  TestSheet* h = hero({0, 0, 0});
  Object* wall = make("Wall", {0, 1.5f, 5});
  add<physics::BoxCollider>(wall, [](physics::BoxCollider& b) { b.size = {6, 3, 0.5f}; });
  EnemyAI* g = gunner({0, 0, 10}, "rush", [](EnemyAI& e) { e.shotDistance = 12; });
  g->object().setEulerAngles({0, 180, 0});
  play(0.5f);
  EXPECT_FALSE(g->aiming());
  EXPECT_GT(flat(g->object().position(), {0, 0, 10}), 0.5f);  // in range, but walking
  ASSERT_TRUE(playUntil(8, [&] { return g->aiming(); }));
  // Round the wall's end, or up to it: a wall at arm's length is cover it leans out of.
  const Vec3 at = g->object().position();
  EXPECT_TRUE(std::abs(at.x) > 3 || at.z < 5 + 2.5f) << at.x << ", " << at.z;
  play(2);
  EXPECT_GT(h->hits, 0);
}

TEST_F(TacticsTest, AFlankerComesInOnTheHerosSideAndStrikesFromThere) {
  TestSheet* h = hero({0, 0, 0});  // facing +z, toward the enemy
  EnemyAI* e = enemy({0, 0, 10}, 7, [](EnemyAI& a) {
    a.tactic = "flank";
    a.detectRadius = 14;
  });
  play(1.5f);
  EXPECT_EQ(h->hits, 0);  // still on its way round
  play(5);
  const Vec3 off = e->object().position() - h->object().position();
  EXPECT_GT(std::abs(off.x), 2 * std::abs(off.z));
  EXPECT_LE(flat(e->object().position(), h->object().position()), e->attackRange + e->rangeSlack);
  EXPECT_GT(h->hits, 0);
}

TEST_F(TacticsTest, ACoverTakerShootsFromTheNearestCoverAndLeavesItWhenTheHeroComesClose) {
  TestSheet* h = hero({0, 0, 0});
  Object* nearest = coverPoint({4, 0, 10});
  Object* next = coverPoint({-8, 0, 14});
  coverPoint({18, 0, -18});  // beyond its reach
  EnemyAI* g = gunner({0, 0, 12}, "cover");
  play(3);
  EXPECT_EQ(g->cover(), nearest);
  EXPECT_LT(flat(g->object().position(), nearest->position()), 2.0f);
  play(2);
  EXPECT_GT(g->shots(), 0);

  h->object().setPosition({3, 0, 8});
  play(5);
  EXPECT_EQ(g->cover(), next);
  EXPECT_LT(flat(g->object().position(), next->position()), 2.0f);
  // Standing behind it, on the side away from the hero.
  EXPECT_GT(flat(g->object().position(), h->object().position()), flat(next->position(), h->object().position()));
}

TEST_F(TacticsTest, AHolderStaysAtItsPostAndShootsOrStrikesWhatComes) {
  TestSheet* h = hero({0, 0, 0});
  EnemyAI* g = gunner({0, 0, 10}, "hold");
  EnemyAI* e = enemy({8, 0, 1}, 7, [](EnemyAI& a) { a.tactic = "hold"; });
  play(4);
  EXPECT_LT(flat(g->object().position(), {0, 0, 10}), 0.1f);
  EXPECT_LT(flat(e->object().position(), {8, 0, 1}), 0.1f);
  EXPECT_GT(g->shots(), 0);
  EXPECT_EQ(e->attacks(), 0);
  h->object().setPosition({8, 0, -0.5f});
  play(1.5f);
  EXPECT_GT(e->attacks(), 0);
  EXPECT_LT(flat(e->object().position(), {8, 0, 1}), 0.1f);
}

}  // namespace
}  // namespace bolt::kits::combat::test
