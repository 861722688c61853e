/*
 * Drives the pool of effect copies directly, without the moves that normally use it. A copy is
 * taken at a place, booked for return with a delay, and switched off once releaseDue is given a
 * time at or past the booking. The tests pass times ahead of the engine's clock, so most waits
 * cost no frames.
 */
#include "combat/attacks_pool.h"
#include "platform/core/object.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat::test {
namespace {

class EffectPoolTest : public CombatTest {
 protected:
  EffectPool pool;
  const TemplateRef smoke{{"template:Smoke"}};
  double now() { return engine.time().time; }
};

TEST_F(EffectPoolTest, AGivenBackCopyIsSwitchedOffOnTimeAndHandedOutAgain) {
  Object* a = pool.take(engine, smoke, Vec3(1, 0, 0), Quat(1, 0, 0, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->position(), Vec3(1, 0, 0));
  // Booked for now + 1: the call at now + 0.9 leaves the copy on, the one at now + 1.0 switches it
  // off.
  pool.releaseAfter(engine, smoke, *a, 1);
  pool.releaseDue(now() + 0.9);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(pool.busyCount(), 1u);
  pool.releaseDue(now() + 1.0);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool.idleCount(), 1u);
  Object* b = pool.take(engine, smoke, Vec3(0, 2, 0), Quat(1, 0, 0, 0));
  EXPECT_EQ(b, a) << "reused";
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(b->position(), Vec3(0, 2, 0));
  EXPECT_EQ(pool.idleCount(), 0u);
}

TEST_F(EffectPoolTest, ACopyRemovedMeanwhileIsNeitherSwitchedOffNorReused) {
  Object* a = pool.take(engine, smoke, Vec3(0), Quat(1, 0, 0, 0));
  pool.releaseAfter(engine, smoke, *a, 1);
  pool.releaseDue(now() + 1);
  // The copy is already idle in the pool when it dies, so the next take must notice that and make
  // another.
  engine.destroy(a);
  frames(1);
  Object* b = pool.take(engine, smoke, Vec3(0), Quat(1, 0, 0, 0));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(count("Smoke"), 1) << "a fresh copy";
}

TEST_F(EffectPoolTest, ACopyThePoolDidNotMakeIsRemovedInstead) {
  Object* stranger = engine.create("Stranger");
  pool.releaseAfter(engine, smoke, *stranger, 0.1f);
  play(0.2f);
  EXPECT_EQ(count("Stranger"), 0);
  EXPECT_EQ(pool.take(engine, TemplateRef{{"template:Missing"}}, Vec3(0), Quat(1, 0, 0, 0)), nullptr);
}

}  // namespace
}  // namespace bolt::combat::test
