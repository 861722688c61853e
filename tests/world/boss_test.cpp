// The city boss: drone calls and rage at its health thresholds, the warned slam, the volley,
// its single count toward the level, and its health bar.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "base/level_counters.h"
#include "combat/register_combat.h"
#include "combat/status.h"
#include "platform/kits/combat/enemy_ai.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text.h"
#include "tests/world/world_fixture.h"
#include "world/boss_attacks.h"
#include "world/boss_health_bar.h"

namespace bolt::world::test {
namespace {

// A round total puts the thresholds at 750, 500 and 250, and the two damages are written into the
// templates below so that the tests know the raw numbers.
constexpr int kBossHealth = 1000;
constexpr int kSlamDamage = 40;
constexpr int kShotDamage = 25;

// Supplies a boss with short, fixed timings and small template files for its ring, shot and drone,
// so that attacks can be checked to within fractions of a second.
class BossTest : public WorldTest {
 protected:
  BossTest() {
    nav::registerNavTypes();
    kits::combat::registerCombatKitTypes();
    combat::registerCombatTypes();
    ui::registerUiTypes();
    nav::NavWorld::install(engine);
    std::ofstream(dir / "templates" / "Ring.json") << R"({"objects": [{"name": "Ring",
      "components": [{"type": "HitVolume", "fields": {"shooterTag": "Enemy", "totalDamage": )"
                                                   << kSlamDamage << R"(}}],
      "children": [{"name": "Fill"}]}]})";
    // Gravity is off so that a shot keeps the velocity it was launched with, which the volley test
    // measures.
    std::ofstream(dir / "templates" / "Shot.json") << R"({"objects": [{"name": "Shot", "components": [
      {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.3}},
      {"type": "Rigidbody", "fields": {"useGravity": false}},
      {"type": "HitVolume", "fields": {"shooterTag": "Enemy", "totalDamage": )"
                                                   << kShotDamage << R"(, "singleHit": true}}]}]})";
    std::ofstream(dir / "templates" / "Drone.json") << R"({"objects": [{"name": "Drone"}]})";
    // The counter is static and shared by all tests in the process, so it is reset both here and
    // in the destructor.
    base::LevelCounters::NOK = 0;
  }
  ~BossTest() override { base::LevelCounters::NOK = 0; }

  // The floor is 1 thick and centred at -0.5, so its top lies at height 0, where the boss stands.
  void ground() {
    Object* level = engine.create("Level");
    Object* floor = engine.create("Floor", level);
    floor->setPosition({0, -0.5f, 0});
    floor->add<physics::BoxCollider>()->size = {80, 1, 80};
    level->add<nav::NavSurface>();
  }
  /// The boss at the origin with quick turns, a sheet of kBossHealth and, if asked, its AI.
  BossAttacks* boss(bool withAi = false) {
    Object* o = engine.create("Boss");
    o->setTag("Enemy");
    o->setPosition({0, 0, 0});
    auto* sheet = o->add<combat::StatusC>();
    // All three health values start equal, so the boss begins at a full share of its health.
    sheet->maxHealth = sheet->totalMaxHealth = sheet->health = kBossHealth;
    if (withAi) {
      // The agent's speed and the AI's cooldown both start at 2, the base from which the rage test
      // computes its expected values.
      o->add<nav::NavAgent>()->speed = 2;
      o->add<kits::combat::EnemyAI>()->attackCooldown = 2;
    }
    auto* attacks = o->add<BossAttacks>();
    // Both pauses are 0.5 s, so the first attack comes at the same time whether or not the boss is
    // enraged.
    attacks->attackPause = attacks->enragedPause = 0.5f;
    attacks->slamWarning = 1;
    attacks->slam.path = "template:Ring";
    attacks->volleyShot.path = "template:Shot";
    attacks->drone.path = "template:Drone";
    return attacks;
  }
  Object* hero(const std::string& name, Vec3 at) {
    Object* o = walker(name, "Player", at);
    o->add<combat::StatusC>();
    return o;
  }
  static int health(Object* o) { return o->get<combat::StatusC>()->health; }
  // Looks at root objects only and skips those already marked for removal, which can still be in
  // the list after being destroyed.
  int count(std::string_view name) {
    int n = 0;
    for (Object* r : engine.activeScene().roots())
      if (r->name() == name && !r->pendingRemoval()) ++n;
    return n;
  }
  // Returns a separate list, so a caller can destroy the objects while looping over it.
  std::vector<Object*> all(std::string_view name) {
    std::vector<Object*> found;
    for (Object* r : engine.activeScene().roots())
      if (r->name() == name && !r->pendingRemoval()) found.push_back(r);
    return found;
  }
};

// Steps the health down past each threshold, with values in between and repeated below, to show
// that each call is made once and that the limits themselves count: exactly 750 already calls.
TEST_F(BossTest, DronesComeAtThreeQuartersHalfAndAQuarterAndTheRageAtHalf) {
  ground();
  BossAttacks* attacks = boss(true);
  frames(2);
  struct Step {
    int health;
    int calls;
    bool enraged;
  };
  const Step steps[] = {{800, 0, false}, {750, 1, false}, {600, 1, false}, {500, 2, true}, {260, 2, true},
                        {250, 3, true},  {100, 3, true},  {40, 3, true}};
  auto* sheet = attacks->object().get<combat::StatusC>();
  for (const Step& s : steps) {
    // Health is written directly, so defence does not alter the exact threshold values.
    sheet->health = s.health;
    frames(1);
    EXPECT_EQ(attacks->dronesCalled, s.calls) << "at " << s.health;
    EXPECT_EQ(count("Drone"), s.calls * attacks->dronesPerCall) << "at " << s.health;
    EXPECT_EQ(attacks->enraged, s.enraged) << "at " << s.health;
  }
  // Raged once only, however many frames pass below half.
  EXPECT_FLOAT_EQ(attacks->object().get<nav::NavAgent>()->speed, 2 * attacks->enragedSpeed);
  // Multiplying from the base of 2 just once shows that later frames below half do not apply the
  // rage again.
  EXPECT_FLOAT_EQ(attacks->object().get<kits::combat::EnemyAI>()->attackCooldown, 2 * attacks->enragedCooldown);
}

TEST_F(BossTest, ADeepHitCallsEveryThresholdItPassedButAKillingHitCallsNone) {
  BossAttacks* deep = boss();
  frames(1);
  // A hit of 800 takes the boss from 1000 past 750, 500 and 250 between two frames, so all three
  // calls are due at once.
  deep->object().get<combat::StatusC>()->OnDamage(800, 0);
  frames(1);
  EXPECT_EQ(deep->dronesCalled, 3);
  EXPECT_TRUE(deep->enraged);

  // The first boss and its drones are removed immediately, so that the count at the end can only
  // contain drones called by the second boss.
  engine.destroyNow(&deep->object());
  for (Object* d : all("Drone")) engine.destroyNow(d);
  BossAttacks* killed = boss();
  frames(1);
  // Twice the full health leaves no doubt that the blow kills, even after defence is taken off.
  killed->object().get<combat::StatusC>()->OnDamage(kBossHealth * 2, 0);
  frames(2);
  EXPECT_EQ(count("Drone"), 0);
}

// Three heroes cover the cases: one stays within the ring, one leaves during the warning, and one
// is never inside.
TEST_F(BossTest, TheSlamWarnsWithItsRingFirstAndThenHitsOnlyThoseStillInsideIt) {
  BossAttacks* attacks = boss();
  Object* stays = hero("Stays", {1.5f, 0, 0});
  Object* leaves = hero("Leaves", {0, 0, 2.5f});
  Object* outside = hero("Outside", {attacks->slamRadius + 1.5f, 0, 0});
  const int full = health(stays);

  // The pause is 0.5 s and the warning 1 s, so the slam lands at about 1.5 s. The checks fall at
  // 0.55 s, with the ring out, at 1.35 s, before the hit, and at 1.65 s, after it.
  play(attacks->attackPause + 0.05f);
  ASSERT_TRUE(attacks->slamming);
  ASSERT_EQ(count("Ring"), 1);
  leaves->setPosition({0, 0, attacks->slamRadius + 2});
  play(attacks->slamWarning - 0.2f);
  EXPECT_EQ(attacks->slamsDone, 0);
  EXPECT_EQ(health(stays), full) << "the ring warns before anything is hit";

  play(0.3f);
  EXPECT_EQ(attacks->slamsDone, 1);
  EXPECT_LT(health(stays), full);
  EXPECT_EQ(health(leaves), full);
  EXPECT_EQ(health(outside), full);
  EXPECT_EQ(health(&attacks->object()), kBossHealth) << "its own slam spares it";
  attacks->engageRadius = 0;  // no second slam
  play(1);
  EXPECT_EQ(count("Ring"), 0);
}

// At 12 units the hero draws the volley instead of the slam. The shots are inspected as they
// leave, and then one is followed to its target.
TEST_F(BossTest, TheVolleyFansArmedShotsAroundTheLineToTheHeroAndOneStrikesIt) {
  BossAttacks* attacks = boss();
  Object* target = hero("Target", {0, 0, 12});
  const int full = health(target);
  play(attacks->attackPause + 0.05f);
  ASSERT_EQ(attacks->volleysFired, 1);
  const std::vector<Object*> shots = all("Shot");
  ASSERT_EQ(static_cast<int>(shots.size()), attacks->volleyCount);
  std::vector<float> yaws;
  for (Object* s : shots) {
    const Vec3 v = s->get<physics::Rigidbody>()->velocity;
    EXPECT_NEAR(glm::length(v), attacks->shotSpeed, 0.01f);
    // The hero stands straight along +z, so atan2(x, z) gives 0 degrees for a shot aimed at it and
    // positive angles towards +x.
    yaws.push_back(glm::degrees(std::atan2(v.x, v.z)));
    const auto* volume = s->get<kits::combat::HitVolume>();
    EXPECT_EQ(volume->shooter.get(), &attacks->object());
    EXPECT_EQ(volume->shooterTag, "Enemy");
  }
  std::sort(yaws.begin(), yaws.end());
  // After sorting, the ends of the list are the outermost shots, half the spread to either side.
  // The middle entry is 0 only for an odd number of shots.
  EXPECT_NEAR(yaws.front(), -attacks->volleySpread / 2, 0.5f);
  EXPECT_NEAR(yaws.back(), attacks->volleySpread / 2, 0.5f);
  EXPECT_NEAR(yaws[yaws.size() / 2], 0, 0.5f);

  // The hero at 12 is now beyond the engage radius of 5, so any damage during the flight comes
  // from this volley.
  attacks->engageRadius = 5;  // no second volley
  play(1.5f);
  const int def = target->get<combat::StatusC>()->def;
  // A loss of exactly one shot's damage less defence means the shots beside it missed.
  EXPECT_EQ(health(target), full - (kShotDamage - def)) << "the middle shot, and only it";
}

// Both blows land before the next frame, while the boss object still exists, so the second one
// hits a boss that is already dead.
TEST_F(BossTest, TheBossCountsOnceWhenTwoBlowsFellItInOneFrame) {
  BossAttacks* attacks = boss();
  frames(1);
  auto* sheet = attacks->object().get<combat::StatusC>();
  sheet->OnDamage(kBossHealth * 2, 0);
  sheet->OnDamage(kBossHealth * 2, 0);
  frames(1);
  EXPECT_EQ(base::LevelCounters::NOK, 1);
  EXPECT_EQ(count("Boss"), 0);
}

TEST_F(BossTest, TheHealthBarShowsTheBossNameAndShareOnlyWhileABossIsAlive) {
  Object* hud = engine.create("BossHud");
  Object* bar = engine.create("Bar", hud);
  auto* fill = engine.create("Fill", bar)->add<ui::Image>();
  auto* label = engine.create("Name", bar)->add<ui::Text>();
  auto* view = hud->add<BossHealthBar>();
  view->bar = bar->ref();
  view->fill = CompRef<ui::Image>(fill);
  view->label = CompRef<ui::Text>(label);
  // With no boss in the scene the bar must be switched off, although it was created active.
  frames(2);
  EXPECT_FALSE(bar->activeSelf());

  BossAttacks* attacks = boss();
  // Multiplying before dividing keeps the integers exact: 1000 * 3 / 5 is 600, a share of 0.6.
  attacks->object().get<combat::StatusC>()->health = kBossHealth * 3 / 5;
  // The bar looks for a boss only at intervals, so a full interval plus 0.1 s has to pass before
  // it can be expected to show.
  play(view->lookInterval + 0.1f);
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_EQ(label->text, "THE WARDEN");
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.6f);

  // The boss has 600 left, so a hit of 1000 kills it, and the bar has to go within two frames
  // instead of waiting for the next look.
  attacks->object().get<combat::StatusC>()->OnDamage(kBossHealth, 0);
  frames(2);
  EXPECT_FALSE(bar->activeSelf());
}

}  // namespace
}  // namespace bolt::world::test
