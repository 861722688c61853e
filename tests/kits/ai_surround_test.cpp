// Places around a target: the rings themselves, and a mob of enemies taking them on a real
// navmesh instead of piling onto the hero.
#include <cmath>
#include <vector>

#include "platform/kits/combat/surround.h"
#include "tests/kits/ai_fixture.h"

namespace bolt::kits::combat::test {
namespace {

constexpr float kSpacing = 1.2f;

float across(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

TEST(Surround, PlacesFillTheInnermostRingFirstNearestTheirSideAndStaySpacingApart) {
  Surround s({}, kSpacing);
  s.follow({0, 0, 0});
  std::vector<int> places;
  for (int i = 0; i < 60; ++i) places.push_back(s.claim(2.39996f * static_cast<float>(i)));
  // Six on the innermost ring (1.2 from the target), in the order they came.
  for (int i = 0; i < 60; ++i) EXPECT_EQ(s.ringOf(places[static_cast<size_t>(i)]) == 0, i < 6) << i;
  const Vec3 first = s.positionOf(places[0], {0, 0, 0});
  EXPECT_NEAR(across(first, {0, 0, 0}), kSpacing, 1e-4f);
  EXPECT_NEAR(std::atan2(first.x, first.z), 0.0f, 0.6f) << "the first comes from bearing 0 and gets the place there";
  for (size_t i = 0; i < places.size(); ++i)
    for (size_t j = i + 1; j < places.size(); ++j)
      EXPECT_GE(across(s.positionOf(places[i], {}), s.positionOf(places[j], {})), kSpacing * 0.99f) << i << " " << j;
  EXPECT_EQ(s.taken(), 60);

  // A place given back on the innermost ring goes to the next one that closes in from outside.
  s.release(places[2]);
  const int moved = s.closeIn(places[40], 0.0f);
  EXPECT_EQ(s.ringOf(moved), 0);
  EXPECT_EQ(s.taken(), 59);
  // With no room further in, a fighter keeps its ring and moves round only to a free place
  // nearer the side it stands on.
  const int ring = s.ringOf(places[41]);
  const float at = s.bearingOf(places[41]);
  EXPECT_EQ(s.closeIn(places[41], at), places[41]);
  const int round = s.closeIn(places[41], s.bearingOf(places[40]));
  EXPECT_EQ(round, places[40]) << "the place given up on its ring, where it now stands";
  EXPECT_EQ(s.ringOf(round), ring);
  EXPECT_EQ(s.taken(), 59);
}

TEST(Surround, TheOuterRingsTrailTheTargetAndTheInnermostMovesWithIt) {
  Surround s({}, kSpacing);
  const int inner = s.claim(0);
  for (int i = 0; i < 6; ++i) s.claim(0);
  const int outer = s.claim(0);
  ASSERT_EQ(s.ringOf(outer), 1);
  s.follow({0, 0, 0});
  const Vec3 outerAtStart = s.positionOf(outer, {0, 0, 0});
  // A step within the trail: the waiting ring stands, the striking one moves along.
  s.follow({1.5f, 0, 0});
  EXPECT_EQ(s.positionOf(outer, {1.5f, 0, 0}), outerAtStart);
  EXPECT_NEAR(across(s.positionOf(inner, {1.5f, 0, 0}), {1.5f, 0, 0}), kSpacing, 1e-4f);
  // Further: the centre is dragged along to three spacings behind.
  s.follow({10, 0, 0});
  EXPECT_NEAR(s.positionOf(outer, {10, 0, 0}).x - outerAtStart.x, 10 - 3 * kSpacing, 1e-3f);
  EXPECT_GE(across(s.positionOf(outer, {10, 0, 0}), {10, 0, 0}), 2 * kSpacing) << "never in the strikers' way";
}

class SurroundMobTest : public AiTest {
 protected:
  std::vector<EnemyAI*> mob(int count, Vec3 around, float radius) {
    std::vector<EnemyAI*> out;
    for (int i = 0; i < count; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
      const float r = radius + static_cast<float>(i % 3);
      out.push_back(enemy(around + Vec3(r * std::sin(a), 0, r * std::cos(a)), 1, [](EnemyAI& e) {
        e.attackRange = 1.7f;
        e.detectRadius = 20;
        e.loseRadius = 30;
      }));
    }
    return out;
  }
};

TEST_F(SurroundMobTest, ChasersSpreadAroundTheHeroAndTheInnermostStrikeIt) {
  TestSheet* h = hero({0, 0, 0});
  const std::vector<EnemyAI*> grunts = mob(16, {0, 0, 0}, 6);
  play(8);
  int striking = 0;
  for (size_t i = 0; i < grunts.size(); ++i) {
    const Vec3 p = grunts[i]->object().position();
    EXPECT_LT(across(p, {0, 0, 0}), 8.0f) << "all closed in";
    for (size_t j = i + 1; j < grunts.size(); ++j)
      EXPECT_GE(across(p, grunts[j]->object().position()), 0.8f) << "grunts " << i << " and " << j << " stand apart";
    if (across(p, {0, 0, 0}) <= grunts[i]->attackRange + grunts[i]->rangeSlack) {
      ++striking;
      EXPECT_GT(grunts[i]->attacks(), 0) << i;
    }
  }
  EXPECT_GE(striking, 4);
  EXPECT_LE(striking, 6) << "the innermost ring holds six";
  EXPECT_GT(h->hits, 8);
}

TEST_F(SurroundMobTest, ALoneChaserStrikesFromWhereverTheHeroComesRoundTo) {
  TestSheet* h = hero({0, 0, 0});
  EnemyAI* grunt = mob(1, {0, 0, 0}, 5)[0];
  play(3);
  ASSERT_GT(h->hits, 0);
  // The hero steps round to the grunt's far side, in reach: it turns and strikes from where it
  // stands, with no walk round to the side it came from.
  for (int lap = 0; lap < 3; ++lap) {
    const int hits = h->hits;
    const int attacks = grunt->attacks();
    const Vec3 g = grunt->object().position();
    const Vec3 away = h->object().position() - g;
    h->object().setPosition(g - away * (1.4f / across(away, {0, 0, 0})));
    play(2);
    EXPECT_LT(across(grunt->object().position(), g), 0.3f) << lap;
    EXPECT_GT(grunt->attacks(), attacks) << lap;
    EXPECT_GT(h->hits, hits) << lap;
  }
}

TEST_F(SurroundMobTest, AHeroInACornerIsStillReachedAndStruck) {
  // The floor ends 20 from the centre: most places around a hero in the corner are off the mesh.
  TestSheet* h = hero({19, 0, 19});
  const std::vector<EnemyAI*> grunts = mob(6, {12, 0, 12}, 3);
  play(8);
  int striking = 0;
  for (EnemyAI* g : grunts) striking += g->attacks() > 0;
  EXPECT_GE(striking, 3);
  EXPECT_GT(h->hits, 4);
}

}  // namespace
}  // namespace bolt::kits::combat::test
