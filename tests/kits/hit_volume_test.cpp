#include <algorithm>
#include <set>

#include "platform/kits/combat/hit_volume.h"
#include "platform/render/world_text.h"
#include "tests/kits/kit_fixture.h"

namespace bolt::kits::combat::test {
namespace {

// The amount replayed from the same seed with the draws in the documented order.
int replay(uint64_t seed, const HitRoll& r, bool* crit) {
  Random rng(seed);
  const int r2 = rng.range(r.minDamage, r.maxDamage);
  const int r1 = rng.range(100 - r.variance, 100 + r.variance);
  *crit = r.canCrit && rng.range(0, 100) <= std::min(r.criticalChance, 100);
  return r1 * (r.attack + r2) / 100 * (*crit ? 2 : 1);
}

TEST(ArmDamage, MatchesTheFormulaReplayedFromTheSameSeed) {
  const HitRoll rolls[] = {
      {.attack = 100, .minDamage = 10, .maxDamage = 20, .variance = 10, .criticalChance = 30, .canCrit = true},
      {.attack = 37, .minDamage = 0, .maxDamage = 5, .variance = 25, .criticalChance = 150, .canCrit = true},
      {.attack = 250, .minDamage = 5, .maxDamage = 6, .variance = 1, .criticalChance = 100, .canCrit = false},
      {.attack = 8, .minDamage = 3, .maxDamage = 9, .variance = 50, .criticalChance = 0, .canCrit = true},
  };
  for (const HitRoll& r : rolls)
    for (uint64_t seed : {1u, 7u, 42u, 1234u, 99999u}) {
      bool crit = false;
      const int want = replay(seed, r, &crit);
      Random rng(seed);
      const ArmedDamage got = armDamage(rng, r);
      EXPECT_EQ(got.amount, want) << "attack " << r.attack << " seed " << seed;
      EXPECT_EQ(got.critical, crit) << "attack " << r.attack << " seed " << seed;
    }
}

TEST(ArmDamage, FixedRollsGiveExactAmounts) {
  // Without spread: R2 = min (the range is empty) and R1 = 100, so the amount is A + min.
  struct Case {
    HitRoll roll;
    int amount;
  } cases[] = {
      {{.attack = 50, .minDamage = 10, .maxDamage = 10}, 60},
      {{.attack = 50, .minDamage = 10, .maxDamage = 10, .criticalChance = 100, .canCrit = true}, 120},
      {{.attack = 50, .minDamage = 10, .maxDamage = 10, .criticalChance = 500, .canCrit = true}, 120},
      // the enemies' side never crits, whatever the chance
      {{.attack = 50, .minDamage = 10, .maxDamage = 10, .criticalChance = 100, .canCrit = false}, 60},
      // a chance below zero never crits (the roll is never below 0)
      {{.attack = 50, .minDamage = 10, .maxDamage = 10, .criticalChance = -1, .canCrit = true}, 60},
  };
  Random rng(5);
  for (const Case& c : cases)
    for (int i = 0; i < 20; ++i) EXPECT_EQ(armDamage(rng, c.roll).amount, c.amount) << c.roll.criticalChance;
}

TEST(ArmDamage, TruncatesAndStaysInsideTheRanges) {
  // A 7 with variance 1: R1 is 99 or 100, so 7 * 99 / 100 truncates to 6.
  Random rng(11);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(armDamage(rng, {.attack = 7, .variance = 1}).amount);
  EXPECT_EQ(seen, (std::set<int>{6, 7}));

  // A 100, R2 in [10, 20), R1 in [90, 110): from 90 * 110 / 100 = 99 to 109 * 119 / 100 = 129
  // before a critical doubles it.
  const HitRoll r{.attack = 100, .minDamage = 10, .maxDamage = 20, .variance = 10, .criticalChance = 0, .canCrit = true};
  int crits = 0;
  for (int i = 0; i < 4000; ++i) {
    const ArmedDamage d = armDamage(rng, r);
    const int base = d.critical ? d.amount / 2 : d.amount;
    EXPECT_GE(base, 99);
    EXPECT_LE(base, 129);
    crits += d.critical;
  }
  // Chance 0 still crits on a roll of exactly 0: about one hit in a hundred.
  EXPECT_GT(crits, 10);
  EXPECT_LT(crits, 80);
}

TEST(CanStrike, EachSideStrikesOnlyTheOther) {
  struct Case {
    const char* shooter;
    const char* target;
    bool strikes;
  } cases[] = {
      {"Player", "Enemy", true},  {"Player", "Player", false}, {"Player", "Ally", false},
      {"Enemy", "Player", true},  {"Enemy", "Ally", true},     {"Enemy", "Enemy", false},
      {"Ally", "Enemy", false},   {"", "Enemy", false},        {"Player", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(canStrike(c.shooter, c.target), c.strikes) << c.shooter << " -> " << c.target;
}

// The volume in a world

class HitVolumeTest : public KitTest {
 protected:
  /// A trigger sphere of `radius` at `position` with a volume of a fixed amount.
  HitVolume* volume(Vec3 position, const std::string& side, int amount, float radius = 1.5f) {
    Object* o = make("Volume", position);
    add<physics::SphereCollider>(o, [&](physics::SphereCollider& s) {
      s.radius = radius;
      s.isTrigger = true;
    });
    return add<HitVolume>(o, [&](HitVolume& v) {
      v.shooterTag = side;
      v.minDamage = v.maxDamage = amount;
      v.criticalChance = -1;  // exact amounts: no critical doubles them
    });
  }
  std::vector<std::string> popups() {
    std::vector<std::string> out;
    for (Object* o : engine.activeScene().roots())
      if (o->name() == "DamagePopup" && !o->pendingRemoval())
        if (auto* t = o->get<render::WorldText>()) out.push_back(t->text);
    return out;
  }
};

TEST_F(HitVolumeTest, StrikesOnlyTheOtherSideOncePerActivation) {
  TestSheet* enemy = character("Enemy", "Enemy", {0, 0, 0});
  TestSheet* ally = character("Ally", "Ally", {0.5f, 0, 0});
  TestSheet* hero = character("Hero", "Player", {-0.5f, 0, 0});
  HitVolume* v = volume({0, 1, 0}, "Player", 25);
  frames(10);
  EXPECT_EQ(enemy->hits, 1);
  EXPECT_EQ(enemy->health, 75);
  EXPECT_EQ(ally->hits + hero->hits, 0);
  EXPECT_EQ(popups(), std::vector<std::string>{"25"});

  // Off for a few steps and on again: a new activation hits again.
  v->object().setActive(false);
  frames(3);
  v->object().setActive(true);
  frames(3);
  EXPECT_EQ(enemy->hits, 2);

  // The other side's volume strikes the hero and the ally, never the enemy.
  volume({0, 1, 0}, "Enemy", 10);
  frames(3);
  EXPECT_EQ(hero->hits, 1);
  EXPECT_EQ(ally->hits, 1);
  EXPECT_EQ(enemy->hits, 2);
}

TEST_F(HitVolumeTest, ASingleHitVolumeStopsAtTheFirstTarget) {
  TestSheet* a = character("A", "Enemy", {0, 0, 0.3f});
  TestSheet* b = character("B", "Enemy", {0, 0, -0.3f});
  HitVolume* v = volume({0, 1, 0}, "Player", 10);
  v->singleHit = true;
  frames(5);
  EXPECT_EQ(a->hits + b->hits, 1);
  EXPECT_EQ(v->hitCount(), 1);
}

TEST_F(HitVolumeTest, RefusalsDealNothingAndSpawnNoHitEffect) {
  for (const char* refusal : {"Evaded", "Guard", "Invulnerable"}) {
    TestSheet* enemy = character("Enemy", "Enemy", {0, 0, 0}, [&](TestSheet& s) { s.refusal = refusal; });
    HitVolume* v = volume({0, 1, 0}, "Player", 30);
    v->hitEffect.path = "template:Spark";
    frames(4);
    EXPECT_EQ(enemy->health, 100) << refusal;
    EXPECT_EQ(countTagged("spark"), 0) << refusal;
    EXPECT_EQ(popups(), std::vector<std::string>{refusal});
    // The same volume against a sheet that takes it: damage, one effect.
    enemy->refusal.clear();
    v->resetTargets();
    EXPECT_EQ(v->strike(enemy->object()), "30");
    EXPECT_EQ(enemy->health, 70);
    EXPECT_EQ(countTagged("spark"), 1);
    for (Object* o : engine.activeScene().roots()) o->destroy();
    frames(1);
  }
}

TEST_F(HitVolumeTest, ArmsFromTheShootersTotalOrBaseAttack) {
  Object* shooter = make("Shooter", {0, 0, 20}, "Player");
  auto* sheet = add<TestSheet>(shooter, [](TestSheet& s) {
    s.atk = 10;
    s.matk = 20;
    s.totalAtk = 40;
    s.totalMatk = 80;
  });
  HitVolume* v = volume({0, 0, 30}, "Player", 0);
  v->criticalChance = -1;
  struct Case {
    const char* tag;
    bool magic;
    int amount;
  } cases[] = {{"Player", false, 40}, {"Player", true, 80}, {"Enemy", false, 10}, {"Enemy", true, 20}};
  for (const Case& c : cases) {
    shooter->setTag(c.tag);
    v->magic = c.magic;
    EXPECT_EQ(v->armFrom(shooter), c.amount) << c.tag << " magic " << c.magic;
    EXPECT_EQ(v->shooterTag, c.tag);
  }
  // A volume nobody armed arms itself from its shooter when it starts.
  sheet->totalAtk = 55;
  shooter->setTag("Player");
  HitVolume* fresh = volume({0, 0, 40}, "Player", 0);
  fresh->criticalChance = -1;
  fresh->shooter = shooter->ref();
  // One given its amount beforehand (a sub-projectile copying its parent's) keeps it.
  HitVolume* copied = volume({0, 0, 50}, "Player", 0);
  copied->shooter = shooter->ref();
  copied->totalDamage = 7;
  frames(1);
  EXPECT_TRUE(fresh->armed());
  EXPECT_EQ(fresh->totalDamage, 55);
  EXPECT_EQ(copied->totalDamage, 7);
}

TEST_F(HitVolumeTest, ExplosionHitsEveryFoeInTheRadiusOnce) {
  TestSheet* near = character("Near", "Enemy", {3, 0, 0});
  TestSheet* far = character("Far", "Enemy", {8, 0, 0});
  TestSheet* ally = character("Ally", "Ally", {0, 0, 2});
  // Two colliders on one enemy: still one hit.
  TestSheet* big = character("Big", "Enemy", {0, 0, -3});
  add<physics::BoxCollider>(&big->object(), [](physics::BoxCollider& b) { b.size = {1, 1, 1}; });
  Object* bomb = make("Bomb", {0, 1, 0});
  HitVolume* v = add<HitVolume>(bomb, [](HitVolume& h) {
    h.minDamage = h.maxDamage = 40;
    h.criticalChance = -1;
    h.bombHit.enable = true;
    h.bombHit.bombRadius = 5;
    h.bombHit.bombEffect.path = "template:Spark";
  });
  frames(2);
  EXPECT_TRUE(v->explodeOnImpact());
  EXPECT_EQ(v->ExplosionDamage(), 2);
  EXPECT_EQ(near->hits, 1);
  EXPECT_EQ(big->hits, 1);
  EXPECT_EQ(far->hits + ally->hits, 0);
  EXPECT_EQ(countTagged("spark"), 1);
}

TEST_F(HitVolumeTest, PopupsRiseFadeAndGo) {
  TestSheet* enemy = character("Enemy", "Enemy", {0, 0, 0});
  Object* popup = showDamagePopup(enemy->object(), "12", false);
  const float y0 = popup->position().y;
  auto* text = popup->get<render::WorldText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "12");
  const ObjectRef ref = popup->ref();
  play(0.5f);
  EXPECT_GT(popup->position().y, y0 + 0.3f);
  EXPECT_LT(text->color.w, 0.7f);
  play(0.6f);
  EXPECT_EQ(ref.get(), nullptr);
}

// Which contacts a volume makes.

/// Counts every collider that enters its object's colliders, as the vehicle objectives do.
class EntryCounter : public Component {
 public:
  std::vector<std::string> entered;
  void onTriggerEnter(Component& other) override { entered.push_back(other.object().name()); }
  static void reflect() { Registry::get().type<EntryCounter>("KitTestEntryCounter"); }
};

class VolumeContactsTest : public HitVolumeTest {
 protected:
  VolumeContactsTest() { EntryCounter::reflect(); }

  /// A swing volume carried by `owner`'s mover, switched off until `swing`.
  HitVolume* swingOf(TestSheet* owner, const std::string& side, const std::string& tag = "") {
    Object* o = make(owner->object().name() + "Swing", owner->object().position() + Vec3(0, 0.6f, 0), tag, &owner->object());
    add<physics::BoxCollider>(o, [](physics::BoxCollider& b) {
      b.isTrigger = true;
      b.size = {5, 1.4f, 3};
    });
    HitVolume* v = add<HitVolume>(o, [&](HitVolume& h) {
      h.shooterTag = side;
      h.minDamage = h.maxDamage = 5;
      h.criticalChance = -1;
      h.showPopup = false;
    });
    o->setActive(false);
    return v;
  }
};

TEST_F(VolumeContactsTest, AnEnemySwingTouchesTheHeroAndAlliesButNoOtherEnemy) {
  TestSheet* grunt = character("Grunt", "Enemy", {0, 0, 0});
  TestSheet* other = character("Other", "Enemy", {0.8f, 0, 0});
  TestSheet* hero = character("Hero", "Player", {-0.8f, 0, 0});
  TestSheet* ally = character("Ally", "Ally", {0, 0, 0.8f});
  ground();
  HitVolume* swing = swingOf(grunt, "Enemy");
  frames(2);
  swing->object().setActive(true);
  frames(2);
  EXPECT_EQ(hero->hits, 1);
  EXPECT_EQ(ally->hits, 1);
  EXPECT_EQ(other->hits, 0);
  // The swing against the hero and the ally, and nothing else: not the other enemy's body, nor
  // the ground, which nothing hears of (the bodies themselves are solid and kinematic).
  EXPECT_EQ(world->lastStep().touchingPairs, 2u);
}

TEST_F(VolumeContactsTest, ListenersThatCountAnyColliderStillHearSwingsAndBodies) {
  // A parked car (solid) and a zone (trigger), each counting whatever enters it.
  Object* car = make("Car", {0, 0.5f, 20});
  add<physics::BoxCollider>(car, [](physics::BoxCollider& b) { b.size = {2, 1, 4}; });
  auto* carCount = add<EntryCounter>(car);
  Object* zone = make("Zone", {0, 1, -20});
  add<physics::BoxCollider>(zone, [](physics::BoxCollider& b) {
    b.isTrigger = true;
    b.size = {4, 2, 4};
  });
  auto* zoneCount = add<EntryCounter>(zone);
  struct Case {
    const char* who;
    const char* tag;
    const char* side;  // the swing's, or none for the body itself
    Object* place;
    EntryCounter* counter;
    const char* heard;
  } cases[] = {
      {"Grunt1", "Enemy", "Enemy", car, carCount, "Grunt1Swing"},
      {"Hero1", "Player", "Player", car, carCount, "Hero1Swing"},
      {"Grunt2", "Enemy", "Enemy", zone, zoneCount, "Grunt2Swing"},
      {"Hero2", "Player", "Player", zone, zoneCount, "Hero2Swing"},
      {"Grunt3", "Enemy", nullptr, zone, zoneCount, "Grunt3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    c.counter->entered.clear();
    TestSheet* fighter = character(c.who, c.tag, c.place->position() + Vec3(3.0f, -c.place->position().y, 0));
    HitVolume* swing = c.side ? swingOf(fighter, c.side, "E_Plane") : nullptr;
    frames(2);
    if (swing) swing->object().setActive(true);
    else fighter->object().setPosition(c.place->position() - Vec3(0, c.place->position().y, 0));
    frames(2);
    EXPECT_EQ(c.counter->entered, std::vector<std::string>{c.heard});
    fighter->object().destroy();
    frames(1);
  }
}

TEST_F(HitVolumeTest, LifetimeRemovesTheVolume) {
  HitVolume* v = volume({0, 0, 0}, "Player", 1);
  v->lifetime = 0.3f;
  const ObjectRef ref = v->object().ref();
  play(0.2f);
  EXPECT_NE(ref.get(), nullptr);
  play(0.2f);
  EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
}  // namespace bolt::kits::combat::test
