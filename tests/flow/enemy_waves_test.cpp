// Enemy waves and marker removers that watch the kill counter, and the low-health icon.
#include "base/level_counters.h"
#include "flow/death_icon.h"
#include "flow/enemy_waves.h"
#include "flow/one_by_one.h"
#include "platform/kits/combat/combatant.h"
#include "tests/flow/flow_fixture.h"

namespace bolt::flow::test {
namespace {

using kits::minimap::MiniMapMarker;

// The flag decides, not the exact count: the second row holds the counter at 1 with the flag down
// and the wave stays hidden, while the third starts at 2 with the flag up and still reveals it. A
// reveal also takes the flag down again.
TEST_F(FlowTest, OneByOneShowsTheNextGroupOnTheFirstKillOnly) {
  struct Case {
    const char* name;
    int nok;
    bool defeat;  // an enemy defeat set the flag
    bool shown, flagAfter;
  };
  const Case cases[] = {
      {"the first kill", 1, true, true, false},
      {"a pick-up brought the counter to 1", 1, false, false, false},
      {"two enemies felled in the same step", 2, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object* wave = make("Wave", Vec3(0), "", false);
    Object* host = make("Activator");
    add<OneByOne>(host, [&](OneByOne& o) { o.E1 = wave->ref(); });
    // Counter and flag are static and outlive the objects, so each row writes both, before the new
    // activator has run a frame.
    base::LevelCounters::NOK = c.nok;
    base::OneByOneShared::condition = c.defeat;
    frames(2);
    EXPECT_EQ(wave->activeSelf(), c.shown);
    EXPECT_EQ(base::OneByOneShared::condition, c.flagAfter);
    // The activator must be gone before the next row. The one from the pick-up row never revealed
    // its wave, so it would still be waiting and could take the flag the third row raises.
    host->destroy();
    wave->destroy();
    frames(1);
  }
}

TEST_F(FlowTest, OneByOneRevealsOnceAndLeavesLaterDefeatsAlone) {
  Object* wave = make("Wave", Vec3(0), "", false);
  add<OneByOne>(make("Activator"), [&](OneByOne& o) { o.E1 = wave->ref(); });
  base::LevelCounters::NOK = 1;
  base::OneByOneShared::condition = true;
  frames(2);
  ASSERT_TRUE(wave->activeSelf());
  // Hiding the wave by hand makes a second reveal visible; a wave left active would look the same
  // whether or not the activator fired again.
  wave->setActive(false);  // the level hid the group again
  base::LevelCounters::NOK = 2;
  base::OneByOneShared::condition = true;
  frames(2);
  EXPECT_FALSE(wave->activeSelf());
  EXPECT_TRUE(base::OneByOneShared::condition) << "a later defeat's flag is not this activator's to clear";
}

TEST_F(FlowTest, KillBigEnemiesWaitsForItsOwnFlagAtTheSecondCount) {
  Object* wave = make("BigWave", Vec3(0), "", false);
  add<killbigenemise>(make("Activator"), [&](killbigenemise& k) { k.E1 = wave->ref(); });
  base::LevelCounters::NOK = 2;
  base::OneByOneShared::condition = true;  // what a defeat sets; not this activator's flag
  frames(2);
  EXPECT_FALSE(wave->activeSelf());
  // The count is already 2, so this flag is the one condition still open. It goes down again in
  // the frame that shows the wave.
  killbigenemise::condition = true;
  frames(1);
  EXPECT_TRUE(wave->activeSelf());
  EXPECT_FALSE(killbigenemise::condition);
}

TEST_F(FlowTest, AnArmedBigWaveComesAtTheSecondKillOnly) {
  Object* wave = make("BigWave", Vec3(0), "", false);
  add<killbigenemise>(make("Activator"), [&](killbigenemise& k) {
    k.E1 = wave->ref();
    // Arming the instance takes the place of raising the static flag, which this test never does;
    // the count alone then decides.
    k.armed = true;
  });
  base::LevelCounters::NOK = 1;
  frames(2);
  EXPECT_FALSE(wave->activeSelf()) << "one kill is not yet the second";
  base::LevelCounters::NOK = 2;
  frames(1);
  EXPECT_TRUE(wave->activeSelf());
  EXPECT_FALSE(killbigenemise::condition) << "the wave comes once";
}

TEST_F(FlowTest, ClearedMarkersBringOnTheNextGroupAndIconsGoAtTheirCount) {
  Object* objective = make("Objective");
  // The test never gives the markers a target, yet they have one once frames have run, so clearing
  // it is a real change for the watchers.
  auto* marker = add<MiniMapMarker>(objective);
  Object* next = make("Next", Vec3(0), "", false);
  // The watcher sits on the same object as the marker whose cleared target brings on the next
  // group.
  add<nextenemy>(objective, [&](nextenemy& n) { n.NextEnemyOn = next->ref(); });
  Object* bottle = make("Bottle");
  Object* health = make("Health");
  auto* bottleMarker = add<MiniMapMarker>(bottle);
  auto* healthMarker = add<MiniMapMarker>(health);
  auto* remover = add<IconDestroy>(make("Remover"), [&](IconDestroy& d) {
    d.Bottle1 = bottle->ref();
    d.Health = health->ref();
    // At a count of 2 the bottle keeps its marker; at 3 both targets are cleared within one frame.
    d.IconOff = 3;
  });
  frames(2);
  EXPECT_FALSE(next->activeSelf());
  marker->clearTarget();
  frames(1);
  EXPECT_TRUE(next->activeSelf());

  base::LevelCounters::NOK = 2;
  frames(1);
  EXPECT_TRUE(bottleMarker->hasTarget());
  base::LevelCounters::NOK = 3;
  frames(1);
  EXPECT_FALSE(bottleMarker->hasTarget());
  EXPECT_FALSE(healthMarker->hasTarget());
  EXPECT_TRUE(remover->on_time);
  bottleMarker->target = bottle->ref();  // a marker set again afterwards stays: it happens once
  frames(1);
  EXPECT_TRUE(bottleMarker->hasTarget());
}

/// The health half of a status sheet, which is all the icon reads.
class Sheet : public Component, public kits::combat::Combatant {
 public:
  static void reflect() { Registry::get().type<Sheet>("Sheet"); }
  int health = 100;
  int attackPower(bool, bool) const override { return 0; }
  std::string takeHit(int, int, bool) override { return "Guard"; }
  bool isDead() const override { return health <= 0; }
  bool isFrozen() const override { return false; }
  bool isSilenced() const override { return false; }
  bool isControllable() const override { return false; }
  void setDodging(bool) override {}
  int currentHealth() const override { return health; }
  int maximumHealth() const override { return 100; }
  void setCurrentHealth(int h) override { health = h; }
};

TEST_F(FlowTest, DeathIconAppearsOncePerFallToLowHealthAndGoesAfterTwoSeconds) {
  Object* icon = make("SkullIcon", {0, 50, 0}, "icon");
  Object* enemy = make("Enemy", {3, 0, 4}, "Enemy");
  auto* sheet = add<Sheet>(enemy);
  add<deathicon>(enemy, [&](deathicon& d) { d.Death_icon = icon->ref(); });
  // The original icon carries the same tag and is subtracted. The result is unsigned, so the
  // original has to stay in the scene or the count would wrap.
  auto copies = [&] { return countTagged("icon") - 1; };

  // A health of 3 is still too high for the icon and 2 is low enough, which pins the limit between
  // them.
  sheet->health = 3;
  frames(3);
  EXPECT_EQ(copies(), 0u);
  sheet->health = 2;
  frames(30);
  ASSERT_EQ(copies(), 1u) << "one icon while the health stays low, not one per frame";
  for (Object* o : engine.findAllWithTag("icon")) {
    if (o == icon) continue;
    EXPECT_EQ(o->position(), Vec3(3, 0, 4));
  }
  // The 30 frames above are 0.5 s, so this ends at about 2.1 s, just past the removal. Health is
  // still 2, and no new icon follows.
  play(1.6f);
  EXPECT_EQ(copies(), 0u) << "removed 2 s after it was placed";
  // The recovery needs a frame of its own: the icon is placed on a fall, so the component has to
  // see the higher health before the next drop counts.
  sheet->health = 40;
  frames(1);
  sheet->health = 1;
  frames(1);
  EXPECT_EQ(copies(), 1u) << "a new fall places a new icon";
}

}  // namespace
}  // namespace bolt::flow::test
