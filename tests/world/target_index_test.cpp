// The target grid against the missiles' own nearest-in-band scan, on seeded random scenes.
#include "world/target_index.h"

#include <string>

#include "tests/world/world_fixture.h"
#include "world/missile_script.h"

namespace bolt::world::test {
namespace {

// Compares the grid's nearest target within a distance band with the answer of a missile's own
// scan, which serves as the reference. Each scene is seeded, filled with tagged targets and
// indexed once; the same index is then queried after targets are switched off, marked for removal,
// removed and added, without a rebuild. A last test checks the empty cases and the band's ends
// with known distances.
class TargetIndexTest : public WorldTest {
 protected:
  Vec3 somewhere(float spread) {
    Random& r = engine.random();
    return {r.range(-spread, spread), r.range(0.0f, spread / 8), r.range(-spread, spread)};
  }
  Object* target(Vec3 at) {
    Object* o = engine.create("Target");
    o->setTag("Enemy");
    o->setPosition(at);
    return o;
  }
  /// What the missile's scan picks from `at`, starting from no earlier choice.
  Object* scanned(Vec3 at, float bandMin, float bandMax) {
    probe->object().setPosition(at);
    probe->nearestTarget = {};
    probe->TargetNearestEnemy(bandMin, bandMax);
    return probe->SelectedTarget.get();
  }
  void expectSameAnswers(const TargetIndex& index, int queries, float spread, const std::string& what) {
    Random& r = engine.random();
    for (int q = 0; q < queries; ++q) {
      // Points reach 30 percent beyond the targets' spread, so queries from outside the filled
      // area are covered too.
      const Vec3 at = somewhere(spread * 1.3f);
      const float bandMin = r.value() < 0.5f ? 0.0f : r.range(0.0f, spread / 2);
      const float bandMax = bandMin + r.range(0.0f, spread);
      ASSERT_EQ(index.nearest(at, bandMin, bandMax), scanned(at, bandMin, bandMax))
          << what << ": query " << q << " band " << bandMin << ".." << bandMax;
    }
  }
  MissileScript* probe = nullptr;
};

TEST_F(TargetIndexTest, AnswersAsTheScanDoesThroughRemovalsAndLateArrivals) {
  const struct {
    uint64_t seed;
    int targets;
    float spread;
  } scenes[] = {{1, 1, 50}, {2, 40, 20}, {3, 600, 200}, {4, 300, 5}};
  for (const auto& s : scenes) {
    SCOPED_TRACE(s.seed);
    engine.random().setSeed(s.seed);
    for (Object* root : engine.activeScene().roots()) root->destroy();
    // Destroyed roots leave only with a frame, and targets of the scene before must not be found
    // in this one.
    frames(1);
    probe = engine.create("Probe")->add<MissileScript>();
    std::vector<Object*> targets;
    for (int k = 0; k < s.targets; ++k) {
      // Every fifth stands on an earlier one: equal distances, the first found must win.
      const bool twin = k % 5 == 4;
      // The fifth target, k = 4, stands on target 2, and k = 9 on target 4.
      targets.push_back(target(twin ? targets[static_cast<size_t>(k / 2)]->position() : somewhere(s.spread)));
    }
    TargetIndex index;
    index.rebuild(engine, "Enemy");
    expectSameAnswers(index, 300, s.spread, "built");

    for (size_t k = 0; k < targets.size(); k += 3) targets[k]->setActive(false);
    expectSameAnswers(index, 200, s.spread, "deactivated");
    for (size_t k = 1; k < targets.size(); k += 3) targets[k]->destroy();
    expectSameAnswers(index, 200, s.spread, "removal asked");
    // The targets destroyed above are really gone after this frame, so their pointers in the list
    // may no longer be used.
    frames(1);
    expectSameAnswers(index, 200, s.spread, "removed");

    // Late targets spread twice as far, so some can fall outside the area the index was built on.
    for (int k = 0; k < 20; ++k) index.add(*target(somewhere(s.spread * 2)));
    expectSameAnswers(index, 200, s.spread, "added later");
  }
}

TEST_F(TargetIndexTest, AnEmptyIndexAndAnEmptyBandFindNothing) {
  TargetIndex index;
  index.rebuild(engine, "Enemy");
  EXPECT_EQ(index.nearest({0, 0, 0}, 0, 100), nullptr);
  target({3, 0, 4});
  index.rebuild(engine, "Enemy");
  // The target is at distance 5 (3, 4, 5), below this band's start of 6 and just above the next
  // band's end of 4.99.
  EXPECT_EQ(index.nearest({0, 0, 0}, 6, 100), nullptr);
  EXPECT_EQ(index.nearest({0, 0, 0}, 0, 4.99f), nullptr);
  EXPECT_NE(index.nearest({0, 0, 0}, 5, 5), nullptr) << "the band includes both ends";
}

}  // namespace
}  // namespace bolt::world::test
