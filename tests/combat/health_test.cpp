// Health outside the damage rules, in a real physics world: the status panel's drawing, heals,
// water, the attack collider on enemies and destructible targets, and blastable cars.
#include "base/level_counters.h"
#include "combat/car_health_dec.h"
#include "combat/heal_pickups.h"
#include "combat/health_bar.h"
#include "combat/health_system.h"
#include "combat/inwaterdied.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/null_renderer.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat {
namespace {

using test::CombatTest;
using Kind = render::DrawCommand::Kind;

// Checks what happens to health when bodies enter trigger volumes or are touched by the attack
// collider, and how the panel draws it. volume builds the things that stand still, mover gives an
// object a kinematic body, and moveTo and touch carry it in and out. Movers wait at kAway between
// steps, so that each arrival is a fresh entry. Defeats are read from the static LevelCounters,
// which the tests expect to start at zero, and timed removals are awaited with play.
class HealthTest : public CombatTest {
 protected:
  /// A still volume at `at`: a trigger (pick-ups, water, cars' offers) or a solid body (targets).
  Object* volume(const std::string& name, Vec3 at, bool trigger, const std::string& tag = "") {
    Object* o = engine.create(name);
    o->setTag(tag);
    o->setPosition(at);
    o->add(Registry::get().of<physics::BoxCollider>(), [&](Component& c) {
      auto& b = static_cast<physics::BoxCollider&>(c);
      b.size = Vec3(2, 2, 2);
      b.isTrigger = trigger;
    });
    return o;
  }
  /// Gives `o` a kinematic body and parks it far from everything.
  Object* mover(Object* o, bool trigger = false) {
    // The position is set before the collider and body are added, so the object first appears to
    // physics at kAway and not inside a volume at the origin.
    o->setPosition(kAway);
    o->add(Registry::get().of<physics::BoxCollider>(),
           [&](Component& c) { static_cast<physics::BoxCollider&>(c).isTrigger = trigger; });
    o->add(Registry::get().of<physics::Rigidbody>(),
           [](Component& c) { static_cast<physics::Rigidbody&>(c).isKinematic = true; });
    frames(2);
    return o;
  }
  StatusC* walker(const std::string& name, const std::string& tag) {
    StatusC* s = character(name, tag, {}, false);
    mover(&s->object());
    return s;
  }
  /// The hero's attack collider: a moving trigger tagged "E_Plane".
  Object* attackCollider() {
    Object* o = engine.create("Swing");
    o->setTag("E_Plane");
    return mover(o, true);
  }
  // Leaves the object inside, for tests that look at the state during the overlap. It is a jump,
  // so nothing between the two places is touched, and the frames give physics time to report it.
  void moveTo(Object* o, Vec3 at) {
    o->setPosition(at);
    frames(3);
  }
  /// One entry of `o` into the volume at `at`, and out again.
  void touch(Object* o, Vec3 at) {
    // The way out matters as much as the way in: without leaving, the next move to the same place
    // would be no new entry.
    moveTo(o, at);
    moveTo(o, kAway);
  }

  // Clear of the volumes used here, which stand at the origin and at x = 10 and reach 1 unit to
  // each side.
  static constexpr Vec3 kAway{30, 0, 30};
};

TEST_F(HealthTest, ThePanelDrawsItsBarsInOrderWithTheStartSizes) {
  StatusC* hero = character("Hero", "Player", [](StatusC& s) {
    // The three ratios differ, 50 of 100, 50 of 200 and 100 of 100, so the bars come out 80, 40
    // and 160 wide and a mix-up between them would show.
    s.health = 50;
    s.maxMana = s.totalMaxMana = 200;
    s.mana = 50;
    s.maxExp = 100;
    s.exp = 100;
    s.level = 7;
  });
  Object* panel = engine.create("Panel");
  auto* bar = static_cast<HealthBarC*>(panel->add(Registry::get().of<HealthBarC>(), [](Component& c) {
    auto& b = static_cast<HealthBarC&>(c);
    b.maxHpBar.color = Color(0, 0, 0, 0.6f);
    b.hpBar.color = Color(1, 0, 0, 1);
    b.mpBar.color = Color(0, 0, 1, 1);
    b.expBar.color = Color(1, 1, 0, 1);
  }));
  frames(1);
  EXPECT_EQ(bar->player, hero->object().ref()) << "found by its tag";
  EXPECT_FLOAT_EQ(bar->hptext, 160);

  auto* renderer = dynamic_cast<render::NullRenderer*>(engine.service<render::Renderer>());
  ASSERT_NE(renderer, nullptr);
  std::vector<render::DrawCommand> drawn;
  for (const auto& c : renderer->recorder().commands())
    if (c.rect.x < 400 && c.rect.y < 200) drawn.push_back(c);  // the panel's corner of the screen
  // One background, three bars and three texts. The order is part of the check, since what is
  // drawn later lies on top: the figures must follow the bars they stand on.
  ASSERT_EQ(drawn.size(), 7u);
  EXPECT_EQ(drawn[0].rect, (render::Rect{20, 20, 310, 115}));
  EXPECT_EQ(drawn[1].rect, (render::Rect{152, 48, 80, 19})) << "50 of 100 is 80 pixels";
  EXPECT_EQ(drawn[1].color, Color(1, 0, 0, 1));
  EXPECT_EQ(drawn[2].rect, (render::Rect{152, 71, 40, 19})) << "50 of 200 mana";
  EXPECT_EQ(drawn[3].rect, (render::Rect{152, 94, 160, 8}));
  EXPECT_EQ(drawn[4].kind, Kind::Text);
  EXPECT_EQ(drawn[4].text, "7");
  EXPECT_EQ(drawn[4].rect, (render::Rect{24, 86, 50, 50}));
  EXPECT_EQ(drawn[5].text, "50/100");
  // The text gets the full 160 of the bar's width, not the 80 that are filled, so its place does
  // not depend on the health left.
  EXPECT_EQ(drawn[5].rect, (render::Rect{152, 48, 160, 19}));
  EXPECT_EQ(drawn[6].text, "50/200");
  EXPECT_EQ(drawn[6].rect, (render::Rect{152, 71, 160, 19}));

  bar->maxHpBar = {};  // no picture: nothing drawn in its place
  frames(1);
  const auto& again = renderer->recorder().commands();
  EXPECT_EQ(std::count_if(again.begin(), again.end(), [](const render::DrawCommand& c) { return c.rect.x == 20 && c.rect.y == 20; }), 0);
}

TEST_F(HealthTest, ABarTakesThePercentageInWholeNumbersAndDividesInFloatingPoint) {
  // A bar that belongs to no object is enough here, since barWidth needs neither a start nor a
  // frame.
  HealthBarC bar;
  struct Case {
    int value, maximum;
    float width;
  };
  // 1 of 3 is 33.33 %, giving 53.33 where whole-number division would give 52.8. Values outside
  // the range are not clamped: 150 % is 240 wide and -10 % is -16. A maximum of 0 gives width 0.
  // In the last case 30000000 times 100 is 3000000000, more than a 32-bit int holds, and the width
  // must still come out right.
  for (const Case& c : {Case{100, 100, 160}, Case{1, 3, 1.6f * (100.0f / 3)}, Case{150, 100, 240}, Case{-10, 100, -16},
                        Case{5, 0, 0}, Case{30000000, 100, 1.6f * 30000000}})
    EXPECT_FLOAT_EQ(bar.barWidth(c.value, c.maximum), c.width) << c.value << " of " << c.maximum;
}

TEST_F(HealthTest, AHealSetsTheHeroToAHundredAndThePickUpGoes) {
  Object* pickup = volume("Heal", {0, 0, 0}, true);
  pickup->add<heathPlus>();
  StatusC* enemy = walker("Grunt", "Enemy");
  // At 40 a heal to 100 would be plain to see, so the unchanged value proves that the enemy was
  // passed over.
  enemy->health = 40;
  touch(&enemy->object(), {0, 0, 0});
  EXPECT_EQ(enemy->health, 40) << "only the hero heals";
  EXPECT_EQ(count("Heal"), 1);

  StatusC* hero = walker("Hero", "Player");
  // Starting at 150 of 200 tells the possible rules apart: a full heal would give 200 and an added
  // one more than 150, while the fixed value lowers health to 100.
  hero->maxHealth = hero->totalMaxHealth = 200;
  hero->health = 150;
  moveTo(&hero->object(), {0, 0, 0});
  EXPECT_EQ(hero->health, 100) << "a fixed 100, not the maximum and not added";
  EXPECT_EQ(count("Heal"), 0);
}

TEST_F(HealthTest, WaterDefeatsTheHeroAndNobodyElse) {
  volume("Water", {0, 0, 0}, true)->add<inwaterdied>();
  StatusC* enemy = walker("Grunt", "Enemy");
  touch(&enemy->object(), {0, 0, 0});
  EXPECT_EQ(base::LevelCounters::NOK, 0);
  EXPECT_EQ(count("Grunt"), 1);

  StatusC* hero = walker("Hero", "Player");
  moveTo(&hero->object(), {0, 0, 0});
  // The defeat shows in these two static flags alone, as health stays at its start value.
  EXPECT_TRUE(base::LevelCounters::PlayerDead);
  EXPECT_TRUE(base::LevelCounters::Robot_Death);
  EXPECT_EQ(hero->health, 100) << "drowning is a defeat, not damage";
}

TEST_F(HealthTest, TheAttackColliderDefeatsAnEnemyOfTwentyOnItsThirdEntryAndCountsItOnce) {
  StatusC* enemy = character("Grunt", "Enemy", [](StatusC& s) {
    s.health = 20;
    s.def = 1000;  // the collider's damage passes defence and guard alike
    s.block = true;
  });
  enemy->object().add(Registry::get().of<physics::BoxCollider>());
  auto* reaction = enemy->object().add<parical_health>();
  Object* swing = attackCollider();
  // Each entry takes 7: 20 becomes 13, then 6, and the third entry uses up the rest. The kill
  // counter must stay at 0 until then.
  for (int expected : {13, 6}) {
    touch(swing, {0, 0, 0});
    EXPECT_EQ(enemy->health, expected);
    EXPECT_EQ(base::LevelCounters::NOK, 0);
  }
  EXPECT_TRUE(reaction->deathCheck) << "armed until the hit that uses the health up";
  moveTo(swing, {0, 0, 0});
  EXPECT_EQ(base::LevelCounters::NOK, 1);
  EXPECT_EQ(count("Grunt"), 0);  // and its reaction with it: a later touch cannot count again
  // The swing leaves and returns to the spot where the enemy stood, which would be another entry
  // if anything were still there to react.
  moveTo(swing, kAway);
  moveTo(swing, {0, 0, 0});
  EXPECT_EQ(base::LevelCounters::NOK, 1);
}

TEST_F(HealthTest, TheAttackColliderWearsATargetDownByFivePerEntry) {
  Object* target = volume("Crate", {0, 0, 0}, false);
  // healthInitial is set while the component is being added, so that the first frame ends with
  // Currenthealth at 10.
  auto* crate = static_cast<Health_System*>(target->add(Registry::get().of<Health_System>(), [](Component& c) {
    static_cast<Health_System&>(c).healthInitial = 10;
  }));
  frames(1);
  EXPECT_EQ(crate->Currenthealth, 10);
  Object* swing = attackCollider();
  touch(swing, {0, 0, 0});
  EXPECT_EQ(crate->Currenthealth, 5);
  // The reset undoes the first hit, so it takes two more entries, 10 to 5 to 0, to finish the
  // crate.
  crate->ResetHealth();
  EXPECT_EQ(crate->Currenthealth, 10);
  touch(swing, {0, 0, 0});
  touch(swing, {0, 0, 0});
  // At zero the crate is still there, because removal comes with a delay; the second played next
  // is longer than that delay.
  EXPECT_EQ(count("Crate"), 1);
  play(1.0f);
  EXPECT_EQ(count("Crate"), 0);
}

TEST_F(HealthTest, EveryTargetAtZeroIsRemovedEightTenthsOfASecondAfterItGotThere) {
  struct Case {
    const char* what;
    float secondLater;  // the second target reaches 0 this long after the first
  };
  for (const Case& c : {Case{"both in the same step", 0}, Case{"the second while the first is dying", 0.3f}}) {
    SCOPED_TRACE(c.what);
    Object* a = engine.create("TargetA");
    Object* b = engine.create("TargetB");
    auto* first = a->add<Health_System>();
    auto* second = b->add<Health_System>();
    // A frame passes first, so the start value is already in place and cannot overwrite the zeros
    // written below.
    frames(1);
    EXPECT_FALSE(Health_System::Deathcheck);
    first->Currenthealth = 0;
    if (c.secondLater == 0) second->Currenthealth = 0;
    play(0.1f);
    // Deathcheck is static and so shared by the two targets. It says that some target is dying,
    // not which one, so it must not keep a second target from starting its own countdown.
    EXPECT_TRUE(Health_System::Deathcheck);
    if (c.secondLater > 0) {
      // 0.1 seconds have already gone by, so the second target gets there exactly secondLater
      // after the first.
      play(c.secondLater - 0.1f);
      // A value below zero has to count as used up too, since a hit can overshoot.
      second->Currenthealth = -5;
    }
    play(0.7f - c.secondLater);  // 0.1 s before the first is due
    EXPECT_EQ(count("TargetA"), 1) << "not before its time";
    play(0.2f);
    EXPECT_EQ(count("TargetA"), 0);
    // With 0.3 the clock stands at 0.9 here: the first target, due at 0.8, is gone and the second,
    // due at 1.1, remains. The last wait brings the clock to 1.2.
    EXPECT_EQ(count("TargetB"), c.secondLater > 0 ? 1 : 0);
    EXPECT_EQ(Health_System::Deathcheck, c.secondLater > 0) << "true while the second is dying";
    play(c.secondLater);
    EXPECT_EQ(count("TargetB"), 0) << "removed although another target was dying";
    EXPECT_FALSE(Health_System::Deathcheck) << "nothing is dying any more";
  }
}

// Adds blastable cars to the health fixture. Each button is an object of its own, named after the
// car and not placed under it, so it can be looked up without going through the car.
class BlastCarTest : public HealthTest {
 protected:
  /// A car with its intact and wrecked looks and its (hidden) blast button.
  CarHealth_dec* car(const std::string& name, Vec3 at) {
    Object* o = volume(name, at, true);
    Object* intact = engine.create("Intact", o);
    Object* wreck = engine.create("Wreck", o);
    wreck->setActive(false);
    Object* button = engine.create(name + "Button");
    button->setActive(false);
    // The references to both looks and the button are filled in while the component is being
    // added, so they are set before the car's first frame.
    auto* c = static_cast<CarHealth_dec*>(o->add(Registry::get().of<CarHealth_dec>(), [&](Component& comp) {
      auto& d = static_cast<CarHealth_dec&>(comp);
      d.On_Object = intact->ref();
      d.Off_Object = wreck->ref();
      d.Blastbutton = button->ref();
    }));
    frames(1);
    return c;
  }
  // The buttons start hidden, so this lookup has to find inactive objects as well.
  Object* button(const std::string& car) { return engine.find(car + "Button"); }
};

TEST_F(BlastCarTest, TheHeroBesideACarIsOfferedItsButton) {
  car("CarA", {0, 0, 0});
  StatusC* enemy = walker("Grunt", "Enemy");
  // The enemy stays in the volume, so the hero's later entry has to be noticed with another body
  // already inside.
  moveTo(&enemy->object(), {0, 0, 0});
  EXPECT_FALSE(button("CarA")->activeSelf());
  StatusC* hero = walker("Hero", "Player");
  moveTo(&hero->object(), {0, 0, 0});
  EXPECT_TRUE(button("CarA")->activeSelf());
  moveTo(&hero->object(), kAway);
  EXPECT_FALSE(button("CarA")->activeSelf());
}

TEST_F(BlastCarTest, TwoCarsCountTwoEachTwoAndAHalfSecondsAfterItsButton) {
  CarHealth_dec* a = car("CarA", {0, 0, 0});
  CarHealth_dec* b = car("CarB", {10, 0, 0});
  Object* wreckA = a->Off_Object.get();
  // The clock starts here for A and at 1.0 for B. At 2.4 nothing is counted, at 2.6 A is, at 3.4 B
  // is still burning and at 3.6 it is counted too, so the two countdowns run side by side.
  a->Blast();
  EXPECT_FALSE(a->On_Object.get()->activeSelf());
  EXPECT_TRUE(wreckA->activeSelf());
  play(1.0f);
  b->Blast();
  b->Blast();  // a second press on a burning car
  play(1.4f);
  EXPECT_EQ(base::LevelCounters::NOK, 0);
  play(0.2f);
  EXPECT_EQ(base::LevelCounters::NOK, 1);
  EXPECT_EQ(count("CarA"), 0);
  EXPECT_EQ(count("CarB"), 1);
  play(0.8f);
  EXPECT_EQ(base::LevelCounters::NOK, 1);
  play(0.2f);
  EXPECT_EQ(base::LevelCounters::NOK, 2) << "one count per car, however often it was pressed";
  EXPECT_EQ(count("CarB"), 0);
}

TEST_F(BlastCarTest, ABurningCarOffersItsButtonNoMore) {
  CarHealth_dec* a = car("CarA", {0, 0, 0});
  StatusC* hero = walker("Hero", "Player");
  moveTo(&hero->object(), {0, 0, 0});
  a->Blast();
  EXPECT_FALSE(button("CarA")->activeSelf());
  // Leaving and coming back makes a new entry, the very event that shows the button on an intact
  // car.
  moveTo(&hero->object(), kAway);
  moveTo(&hero->object(), {0, 0, 0});
  EXPECT_FALSE(button("CarA")->activeSelf());
}

}  // namespace
}  // namespace bolt::combat
