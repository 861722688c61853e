// The damage entry points: refusals and their order, auto-guard, defence and element scaling,
// the bad element, dead characters, and the Combatant face the kit sees.
#include <climits>

#include "base/level_counters.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat {
namespace {

using test::CombatTest;

// These tests build sheets with the fixture's character(), whose callback sets fields before
// start-up, call a damage entry point, and compare the string it returns with the health that is
// left.
class StatusDamageTest : public CombatTest {};

// Defence is the sum of def, addDef and buffDef; what is left of the amount is multiplied by the
// element's percentage, divided by 100 and raised to at least 1. Row four: 80 - 10 - 5 - 5 = 60,
// and at 100 % it stays 60.
TEST_F(StatusDamageTest, DefenceAndElementScaleEveryHitToAtLeastOnePoint) {
  struct Case {
    int amount, def, addDef, buffDef, percent;
    int expected;
  };
  const Case cases[] = {
      {10, 50, 0, 0, 100, 1},                      // defence above the attack: 1, not 0 and not negative
      {250, 50, 0, 0, 150, 300},                   // (200 x 150) / 100
      {250, 50, 0, 0, 0, 1},                       // element percentage 0 still lets 1 through
      {80, 10, 5, 5, 100, 60},                     // all three defences count
      {199, 0, 0, 0, 50, 99},                      // integer division
      {101, 100, 0, 0, 100, 1},                    // scaled exactly 100
      {102, 100, 0, 0, 100, 2},                    // 2 x 100 / 100
      {100, 100, 0, 0, 100, 1},                    // nothing left after defence: still 1
      {INT_MAX, INT_MIN, 0, 0, INT_MAX, INT_MAX},  // scene numbers at the limits neither wrap nor trap
  };
  for (const Case& c : cases) {
    StatusC* s = character("Dummy", "", [&](StatusC& st) {
      st.maxHealth = st.health = 1000;
      st.def = c.def;
      st.addDef = c.addDef;
      st.buffDef = c.buffDef;
      st.elementEffective[2].effective = c.percent;
    });
    const int before = s->health;
    EXPECT_EQ(s->OnDamage(c.amount, 2), std::to_string(c.expected))
        << c.amount << " vs " << c.def << " at " << c.percent;
    // The answer is the full scaled damage while health stops at 0: in the last row the string is
    // INT_MAX although only 1000 points were there to lose.
    EXPECT_EQ(s->health, std::max(0, before - c.expected));
    engine.destroy(&s->object());
    frames(1);
  }
}

// Only mdef, addMdef and buffMdef come off a magic hit: 50 - 10 - 5 - 5 = 30, which leaves 70 of
// the default 100 health. Def is 1000 so that a mix-up of the two defences would show as 1.
TEST_F(StatusDamageTest, MagicHitsUseMagicDefenceOnly) {
  StatusC* s = character("Mage", "", [](StatusC& st) {
    st.def = 1000;
    st.mdef = 10;
    st.addMdef = 5;
    st.buffMdef = 5;
  });
  EXPECT_EQ(s->OnMagicDamage(50, 0), "30");
  EXPECT_EQ(s->health, 70);
  EXPECT_EQ(s->takeHit(50, 0, true), "30") << "the kit's magic hit is OnMagicDamage";
  EXPECT_EQ(s->takeHit(50, 0, false), "1") << "and its physical hit meets def 1000";
}

TEST_F(StatusDamageTest, RefusalsAnswerInTheirOrderAndChangeNothing) {
  struct Case {
    bool dodge, immortal, block;
    const char* answer;
  };
  // Where flags compete, the rows show the order dodge, then immortal, then block: dodge wins with
  // the other two set, and immortal wins over block.
  const Case cases[] = {
      {true, true, true, "Evaded"},  {true, false, true, "Evaded"},        {false, true, true, "Invulnerable"},
      {false, false, true, "Guard"}, {false, true, false, "Invulnerable"},
  };
  for (const Case& c : cases) {
    StatusC* s = character("Dummy");
    s->dodge = c.dodge;
    s->immortal = c.immortal;
    s->block = c.block;
    EXPECT_EQ(s->OnDamage(500, 0), c.answer);
    EXPECT_EQ(s->OnMagicDamage(500, 0), c.answer);
    EXPECT_EQ(s->health, 100);
    EXPECT_TRUE(kits::combat::isRefusal(c.answer));
  }
}

TEST_F(StatusDamageTest, ADeadCharacterAnswersTheAmountItWasGivenAndChangesNothing) {
  StatusC* s = character("Ghost", "Enemy", [](StatusC& st) {
    st.dead = true;
    st.dodge = true;  // dead comes before every refusal
    st.health = 0;
  });
  EXPECT_EQ(s->OnDamage(73, 9), "73");
  // A hit that lands answers at least 1, so -4 coming back shows that the amount skips defence,
  // scaling and the minimum.
  EXPECT_EQ(s->OnMagicDamage(-4, 0), "-4");
  EXPECT_EQ(s->health, 0);
  EXPECT_EQ(base::LevelCounters::NOK, 0) << "no defeat runs";
  EXPECT_FALSE(s->object().pendingRemoval());
  EXPECT_EQ(logged("element"), 0) << "not even the element is looked at";
}

TEST_F(StatusDamageTest, AutoGuardBlocksExactlyWhenTheDrawIsNotAboveIt) {
  // Replays the seeded service's draws: a hit is refused exactly when its draw is 0 or 1.
  constexpr int kHits = 400;
  engine.random().setSeed(77);
  StatusC* s = character("Knight", "", [](StatusC& st) {
    st.hiddenStatus.autoGuard = 1;
    st.maxHealth = st.health = 1000000;
  });
  Random replay = engine.random();  // from here on the service's draws are the hits'
  int guarded = 0;
  for (int i = 0; i < kHits; ++i) {
    // The copy draws one number per hit, as OnDamage does while autoGuard is above 0; one draw
    // more or less on either side would put the two sequences out of step for the hits that
    // follow.
    const bool expectGuard = replay.range(0, 100) <= 1;
    const std::string answer = s->OnDamage(10, 0);
    EXPECT_EQ(answer == "Guard", expectGuard) << "hit " << i;
    guarded += answer == "Guard";
  }
  EXPECT_GT(guarded, 0);
  EXPECT_LT(guarded, kHits / 10) << "2 of 100 outcomes";

  s->hiddenStatus.autoGuard = 99;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(s->OnDamage(10, 0), "Guard") << "every draw 0-99 is at most 99";
  s->hiddenStatus.autoGuard = 0;
  // The generator is copied by value before and after the hit; equal next numbers mean the hit
  // took none.
  const Random before = engine.random();
  s->OnDamage(10, 0);
  Random after = engine.random(), untouched = before;
  EXPECT_EQ(after.next(), untouched.next()) << "no auto-guard, no draw";
}

TEST_F(StatusDamageTest, AnElementOutsideTheTableIsLoggedAndTakenAsElementZero) {
  for (int element : {-1, 5, 1000, INT_MIN}) {
    StatusC* s = character("Robot", "", [](StatusC& st) {
      st.elementEffective[0].effective = 200;
      // Entry 4 is set to 0 so that clamping 5 or 1000 to the last entry would answer 1 instead of
      // entry 0's 30 x 200 / 100 = 60.
      st.elementEffective[4].effective = 0;
    });
    EXPECT_EQ(s->OnDamage(30, element), "60") << element;
    EXPECT_EQ(logged("element " + std::to_string(element) + " is not one of 0-4"), 1);
  }
  StatusC* shortList = character("Short", "", [](StatusC& st) { st.elementEffective.resize(2); });
  EXPECT_EQ(shortList->OnDamage(30, 3), "30") << "a list the scene cut short: element 0's entry";
  StatusC* empty = character("Empty", "", [](StatusC& st) { st.elementEffective.clear(); });
  EXPECT_EQ(empty->OnDamage(30, 0), "30") << "no entries at all: full damage";
}

TEST_F(StatusDamageTest, TheKitSeesTheSheetThroughCombatant) {
  StatusC* s = character("Hero", "Player", [](StatusC& st) {
    st.atk = 10;
    st.weaponAtk = 5;
    st.matk = 3;
    st.buffMatk = 4;
    st.addHP = 50;
  });
  kits::combat::Combatant* c = kits::combat::combatantOf(s->object());
  ASSERT_EQ(c, s);
  EXPECT_EQ(c->attackPower(false, true), 15) << "the hero's side arms with its totals";
  EXPECT_EQ(c->attackPower(true, true), 7);
  EXPECT_EQ(c->attackPower(false, false), 10) << "enemies with their base";
  EXPECT_EQ(c->attackPower(true, false), 3);
  EXPECT_EQ(c->maximumHealth(), 150);
  c->setDodging(true);
  EXPECT_EQ(s->OnDamage(10, 0), "Evaded");
  // Health is written directly, so no defeat runs and dead stays false; isDead() must therefore go
  // by health as well.
  s->health = 0;
  EXPECT_TRUE(c->isDead()) << "a fallen hero keeps its sheet at 0 health";
}

}  // namespace
}  // namespace bolt::combat
