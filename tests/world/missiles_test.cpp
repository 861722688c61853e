// Homing missiles in a real Bullet world: target choice, contacts, speed, launchers, the turret.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/kits/combat/combatant.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/physics/rigidbody.h"
#include "tests/world/world_fixture.h"
#include "world/hit_point.h"
#include "world/missile_flight.h"
#include "world/missile_script.h"
#include "world/missile_spawner.h"
#include "world/missile_variants.h"
#include "world/torret.h"

namespace bolt::world::test {
namespace {

// A fighter of the combat kit with no meter: counts what reaches its sheet.
class Fighter : public Component, public kits::combat::Combatant {
 public:
  int health = 100, hits = 0;
  int attackPower(bool, bool) const override { return 0; }
  // Takes the amount as it comes and counts the strike, so a second strike from one missile would
  // show in `hits` even if the health were not looked at.
  std::string takeHit(int amount, int, bool) override {
    ++hits;
    health -= amount;
    return std::to_string(amount);
  }
  bool isDead() const override { return health <= 0; }
  bool isFrozen() const override { return false; }
  bool isSilenced() const override { return false; }
  bool isControllable() const override { return true; }
  void setDodging(bool) override {}
  int currentHealth() const override { return health; }
  int maximumHealth() const override { return 100; }
  void setCurrentHealth(int h) override { health = h; }
  static void reflect() { Registry::get().type<Fighter>("Fighter"); }
};

class MissileTest : public WorldTest {
 protected:
  // Writes the shared templates: an explosion that is just a name to count, a ricochet that lives
  // long enough to be inspected, and a launcher that fires one such ricochet.
  MissileTest() {
    Fighter::reflect();
    std::ofstream(dir / "templates" / "Boom.json") << R"({"objects": [{"name": "Boom"}]})";
    std::ofstream(dir / "templates" / "Dart.json")
        << R"({"objects": [{"name": "Dart", "components": [{"type": "Ricochet", "fields": {"lifeTime": 50}}]}]})";
    std::ofstream(dir / "templates" / "Launcher.json")
        << R"({"objects": [{"name": "Launcher", "components": [{"type": "MissileSpawner",
              "fields": {"missile": "template:Dart", "number": 1}}]}]})";
  }

  // Without a collider, so nothing can touch it: it serves the tests of target choice, where just
  // tag, position and active state count. block() adds the box.
  Object* target(Vec3 at, const std::string& tag = "Enemy") {
    Object* o = engine.create("Target");
    o->setTag(tag);
    o->setPosition(at);
    return o;
  }
  /// A missile on a trigger sphere and a weightless body, standing still unless told otherwise.
  template <class T = MissileScript>
  T* missile(Vec3 at, const std::string& tag = "", float speed = 0) {
    Object* o = engine.create("Missile");
    o->setTag(tag);
    o->setPosition(at);
    o->add<physics::SphereCollider>()->radius = 0.3f;
    o->add<physics::Rigidbody>();
    T* m = o->add<T>();
    // Start and maximum speed are equal, so a missile keeps its speed unless a test sets the two
    // apart. Tests may still change fields after this returns, as no frame has run yet.
    m->startSpeed = speed;
    m->MaxSpeed = speed;
    m->explosion = TemplateRef{{"template:Boom"}};
    return m;
  }
  /// A solid box; with a meter when `withMeter`.
  Object* block(Vec3 at, const std::string& tag, bool withMeter) {
    Object* o = target(at, tag);
    o->add<physics::BoxCollider>()->size = Vec3(2);
    if (withMeter) o->add<HitPoint>();
    return o;
  }
  // Counts roots by name and leaves out those already marked for removal, so a missile that has
  // just ended is not counted even if its object is still listed.
  int count(const std::string& name) {
    int n = 0;
    for (Object* root : engine.activeScene().roots())
      if (root->name() == name && !root->pendingRemoval()) ++n;
    return n;
  }
};

// The band is 10 to 100. The target at 5 is too close, the one at 40 is taken, and after it moves
// to 4 nothing lies in the band. The new one at 20 then replaces the earlier choice.
TEST_F(MissileTest, TheNearestChoiceKeepsToItsBandAndKeepsTheEarlierChoice) {
  MissileScript* m = missile({0, 0, 0});
  Object* tooClose = target({5, 0, 0});
  m->TargetNearestEnemy(10, 100);
  EXPECT_EQ(m->SelectedTarget.get(), nullptr) << "a target inside the band's minimum is never chosen";
  Object* far = target({0, 0, 40});
  m->TargetNearestEnemy(10, 100);
  EXPECT_EQ(m->SelectedTarget.get(), far);
  far->setPosition({0, 0, 4});
  m->TargetNearestEnemy(10, 100);
  EXPECT_EQ(m->SelectedTarget.get(), far) << "with nothing in the band the earlier choice stays";
  Object* nearer = target({0, 20, 0});
  m->TargetNearestEnemy(10, 100);
  EXPECT_EQ(m->SelectedTarget.get(), nearer);
  (void)tooClose;
}

// The candidates are all 15 units away, so order alone decides. The "Ally" is just as near and was
// made first, so it would win if tags were ignored.
TEST_F(MissileTest, TiesGoToTheFirstFoundAndOtherTagsAreNotCandidates) {
  MissileScript* m = missile({0, 0, 0});
  target({0, 0, 15}, "Ally");
  Object* first = target({15, 0, 0});
  target({-15, 0, 0});
  target({0, 15, 0});
  m->TargetNearestEnemy(10, 100);
  EXPECT_EQ(m->SelectedTarget.get(), first);
}

// Works out the expected pick by making the same draw from the same seed. This holds as long as
// the missile makes one draw over the number of active targets, so a further draw ahead of it
// would break the test.
TEST_F(MissileTest, TheRandomChoiceDrawsAmongActiveTargetsInScanOrderAndKeepsItsPick) {
  MissileScript* m = missile({0, 0, 0});
  m->TargetRandomEnemy();
  EXPECT_EQ(m->SelectedTarget.get(), nullptr) << "no target, no draw";
  Object* a = target({0, 0, 30});
  target({0, 0, 40})->setActive(false);
  target({0, 0, 50}, "Ally");
  Object* c = target({0, 0, 60});
  engine.keepAlive(a);  // a target of the persistent scene still comes first when it was made first
  const std::vector<Object*> scanOrder{a, c};
  std::set<Object*> drawn;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    // Seeded twice: the first time for the test's own draw, 0 or 1 for the two active targets, and
    // again so that the missile starts from the same state.
    engine.random().setSeed(seed);
    const int expected = engine.random().range(0, 2);
    engine.random().setSeed(seed);
    // The choice is cleared for each seed, since a missile that has a target does not draw.
    m->SelectedTarget = {};
    m->TargetRandomEnemy();
    EXPECT_EQ(m->SelectedTarget.get(), scanOrder[static_cast<size_t>(expected)]) << "seed " << seed;
    drawn.insert(m->SelectedTarget.get());
  }
  EXPECT_EQ(drawn.size(), 2u) << "both active targets come up over the seeds";
  Object* kept = m->SelectedTarget.get();
  m->TargetRandomEnemy();
  EXPECT_EQ(m->SelectedTarget.get(), kept) << "a missile with a target draws no other";
}

// Calls TargetEnemy() directly and sets the missile's clock by hand. Being exactly at
// timeToSetTarget is already enough.
TEST_F(MissileTest, NoTargetIsChosenBeforeItsTimeAndARemovedTargetIsChosenAgain) {
  MissileScript* m = missile({0, 0, 0});
  m->typeOfTarget = targetFerstEnemy;
  m->timeToSetTarget = 1;
  Object* a = target({0, 0, 30});
  Object* b = target({0, 0, 60});
  m->TargetEnemy();
  EXPECT_EQ(m->SelectedTarget.get(), nullptr);
  m->time = 1;
  m->TargetEnemy();
  EXPECT_EQ(m->SelectedTarget.get(), a);
  a->destroy();
  // The removal has to go through before the reference to the target reads as empty and the
  // missile looks for another.
  frames(1);
  m->TargetEnemy();
  EXPECT_EQ(m->SelectedTarget.get(), b);
}

// Runs the six pairs of tags side by side in one world. Three explode and three do not, which is
// what the two counts at the end rest on.
TEST_F(MissileTest, ContactsFollowTheTagRulesAndDamageTheMeterOnce) {
  const struct {
    const char* missileTag;
    const char* otherTag;
    bool explodes;
  } cases[] = {
      {"Missile", "Missile", false}, {"", "Missile", true}, {"Missile", "Player", false},
      {"", "Player", false},         {"Missile", "Enemy", true}, {"", "Wall", true},
  };
  float x = 0;
  struct Placed {
    BaseMissile* missile;
    Object* other;
  };
  // After the frames just `other` may be used, since the missiles that exploded have been removed
  // and their pointers are no longer valid.
  std::vector<Placed> placed;
  for (const auto& c : cases) {
    Object* other = block({x, 1, 0}, c.otherTag, true);
    placed.push_back({missile({x, 1, 0}, c.missileTag), other});
    // Ten units apart, while a block reaches 1 unit from its centre and a missile 0.3, so no
    // missile touches a neighbour's block.
    x += 10;
  }
  // More frames than the first touch needs: a missile that struck again on a later step would take
  // the meter below 90.
  frames(10);
  for (size_t k = 0; k < placed.size(); ++k) {
    const auto& c = cases[k];
    SCOPED_TRACE(std::string(c.missileTag) + " touching " + c.otherTag);
    const float points = placed[k].other->get<HitPoint>()->CurrentPoint;
    EXPECT_FLOAT_EQ(points, c.explodes ? 90.0f : 100.0f);
  }
  EXPECT_EQ(count("Missile"), 3);
  EXPECT_EQ(count("Boom"), 3) << "one explosion per missile used up";
}

// With a hit volume the fighter takes one strike of 30 and is left with 70; without one it takes
// none. The missile is used up either way.
TEST_F(MissileTest, AFighterWithoutAMeterIsStruckThroughTheMissilesOwnHitVolumeOnce) {
  const struct {
    bool carriesVolume;
    int hits;
  } cases[] = {{true, 1}, {false, 0}};
  float x = 0;
  std::vector<Fighter*> fighters;
  for (const auto& c : cases) {
    Object* enemy = block({x, 1, 0}, "Enemy", false);
    fighters.push_back(enemy->add<Fighter>());
    MissileScript* m = missile({x, 1, 0});
    if (c.carriesVolume) {
      auto* volume = m->object().add<kits::combat::HitVolume>();
      volume->totalDamage = 30;
      volume->showPopup = false;
      volume->setEnabled(false);  // it must not strike on its own touch as well
    }
    x += 10;
  }
  frames(10);
  for (size_t k = 0; k < fighters.size(); ++k) {
    SCOPED_TRACE(cases[k].carriesVolume);
    EXPECT_EQ(fighters[k]->hits, cases[k].hits);
    EXPECT_EQ(fighters[k]->health, 100 - 30 * cases[k].hits);
  }
  EXPECT_EQ(count("Missile"), 0) << "both end on the touch";
}

// One call adds the acceleration times the 0.02 s step: 59.99 + 2 * 0.02 = 60.03, which passes the
// maximum of 60 and stays there. The next call finds the speed at or over the maximum and adds
// nothing. From -5 the speed goes to 0 first, then to -20 * 0.02 = -0.4.
TEST_F(MissileTest, AccelerationHasNoClampAndStopsAtTheMaximum) {
  MissileScript* m = missile({0, 0, 0});
  m->MaxSpeed = 60;
  m->currentSpeed = 59.99f;
  m->Accelerate(2);
  EXPECT_NEAR(m->currentSpeed, 60.03f, 1e-4f);
  m->Accelerate(2);
  EXPECT_NEAR(m->currentSpeed, 60.03f, 1e-4f);
  m->currentSpeed = -5;
  m->Accelerate(-20);
  EXPECT_NEAR(m->currentSpeed, -0.4f, 1e-4f) << "a negative speed restarts from 0";
}

// From 30 the speed falls to about 20 in half a second, a loss of 20 per second. The one that
// starts at its maximum of 60 keeps it.
TEST_F(MissileTest, AJavelinClimbsSlowingUnlessItStartsAtItsMaximum) {
  const struct {
    float startSpeed;
    bool slows;
  } cases[] = {{60, false}, {30, true}};
  for (const auto& c : cases) {
    JavelinMissile* j = missile<JavelinMissile>({0, 100, 0}, "Missile");
    j->startSpeed = c.startSpeed;
    j->MaxSpeed = 60;
    // Longer than the half second played, so the missile is still there when its fields are read.
    j->lifeTime = 5;
    j->object().setRotation(lookRotation({0, 1, 0}));
    play(0.5f);
    SCOPED_TRACE(c.startSpeed);
    if (c.slows)
      EXPECT_NEAR(j->currentSpeed, 20, 0.5f);
    else
      EXPECT_FLOAT_EQ(j->currentSpeed, 60);
    EXPECT_FALSE(j->addTarget);
    j->object().destroy();
    frames(1);
  }
}

// Launches come at about 0, 0.1 and 0.2 s, and the spawner goes at 0.3 s. The checks fall at 0.05,
// 0.15, 0.25 and 0.35 s, halfway between steps, so a frame more or less does not matter.
TEST_F(MissileTest, ASpawnerOfThreeLaunchesATenthOfASecondApartThenGoes) {
  std::ofstream(dir / "templates" / "Plain.json") << R"({"objects": [{"name": "Plain"}]})";
  Object* o = engine.create("Spawner");
  auto* s = o->add<MissileSpawner>();
  s->missile = TemplateRef{{"template:Plain"}};
  s->number = 3;
  s->way = AroundY;
  frames(1);
  EXPECT_EQ(count("Plain"), 1) << "the first at once";
  play(0.05f);
  EXPECT_EQ(count("Plain"), 1);
  play(0.1f);
  EXPECT_EQ(count("Plain"), 2);
  play(0.1f);
  EXPECT_EQ(count("Plain"), 3);
  // Three launches have turned it by 3 * 10 degrees, so the last one turns it as well.
  EXPECT_NEAR(glm::degrees(glm::angle(o->rotation())), 30, 0.01f) << "10 degrees per step";
  play(0.1f);
  EXPECT_EQ(count("Spawner"), 0) << "the fourth step removes it";
  EXPECT_EQ(count("Plain"), 3);
}

// The first launch comes at once, so one frame is enough to have a missile to look at.
TEST_F(MissileTest, ASpawnerHandsItsRicochetsToEachMissile) {
  Object* o = engine.create("Spawner");
  auto* s = o->add<MissileSpawner>();
  s->missile = TemplateRef{{"template:Dart"}};
  s->number = 1;
  s->ricochetNumber = 4;
  frames(1);
  ASSERT_NE(s->newMissile.get(), nullptr);
  EXPECT_EQ(s->newMissile.get()->get<Ricochet>()->numberOfJump, 4);
}

// With one jump the missile ends in a single explosion and leaves no spawner. With three it leaves
// a spawner that carries 3 - 1 = 2 and explodes twice.
TEST_F(MissileTest, ARicochetLeavesASpawnerWithOneJumpLessAndExplodesTwice) {
  const struct {
    int jumps;
    int spawners;
    int explosions;
  } cases[] = {{1, 0, 1}, {3, 1, 2}};
  float x = 0;
  std::vector<Ricochet*> missiles;
  for (const auto& c : cases) {
    block({x, 1, 0}, "Enemy", true);
    Ricochet* r = missile<Ricochet>({x, 1, 0});
    r->numberOfJump = c.jumps;
    r->spawner = TemplateRef{{"template:Launcher"}};
    x += 20;
    missiles.push_back(r);
  }
  // Both touch on the first step; collect what each left at its own spot.
  engine.frame(Time::kFixedDelta);
  // The test stops after two steps, 0.04 s. The spawner launches one missile and would remove
  // itself at its next step, a tenth of a second later, so it can still be found.
  engine.frame(Time::kFixedDelta);
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].jumps);
    // A `carried` of -1 means that no spawner was found, which cannot be mistaken for a real jump
    // count.
    int spawners = 0, booms = 0, carried = -1;
    for (Object* root : engine.activeScene().roots()) {
      // The cases stand 20 apart, so whatever lies within 5 units of x = 20 * k was left by case
      // k.
      if (std::abs(root->position().x - 20.0f * static_cast<float>(k)) > 5) continue;
      if (root->name() == "Boom") ++booms;
      if (auto* s = root->get<MissileSpawner>()) {
        ++spawners;
        carried = s->ricochetNumber;
      }
    }
    EXPECT_EQ(spawners, cases[k].spawners);
    EXPECT_EQ(booms, cases[k].explosions);
    if (cases[k].spawners) {
      EXPECT_EQ(carried, cases[k].jumps - 1);
    }
  }
}

// The target is 50 units away, 30 across and 40 ahead, and at speed 20 the missile covers up to 80
// in 4 s, which leaves room for the turn. The fuse sets it off at 3 units, before it can touch the
// box.
TEST_F(MissileTest, TheStandardMissileHomesInAndItsFuseSparesTheMeter) {
  Object* t = block({0, 1, 40}, "Enemy", true);
  MissileScript* m = missile({30, 1, 0}, "", 20);
  m->typeOfTarget = targetNearestEnemy;
  m->distanceToExplode = 3;
  play(4.0f);
  EXPECT_EQ(count("Missile"), 0);
  EXPECT_EQ(count("Boom"), 1);
  EXPECT_FLOAT_EQ(t->get<HitPoint>()->CurrentPoint, 100) << "the fuse explodes without damage";
}

// At speed 10 for half a second it should be near z = 5 with no drift in x. It is gone by 1.1 s,
// just past its life of 1 s, and that end brings an explosion too.
TEST_F(MissileTest, AMissileWithNoTargetFliesStraightUntilItsLifeEnds) {
  MissileScript* m = missile({0, 50, 0}, "", 10);
  m->lifeTime = 1;
  play(0.5f);
  EXPECT_NEAR(m->object().position().z, 5, 0.3f);
  EXPECT_NEAR(m->object().position().x, 0, 1e-4f);
  play(0.6f);
  EXPECT_EQ(count("Missile"), 0);
  EXPECT_EQ(count("Boom"), 1);
}

// One missile ends by age at x = 0 and the other by touch at x = 20, so the x of a spawned piece
// tells which end it came from.
TEST_F(MissileTest, EveryEndOfASpawningMissileLeavesItsSpawnsWhereItWas) {
  std::ofstream(dir / "templates" / "Plain.json") << R"({"objects": [{"name": "Plain"}]})";
  SpawnMissile* byAge = missile<SpawnMissile>({0, 50, 0}, "", 0);
  byAge->lifeTime = 0.1f;
  SpawnMissile* byTouch = missile<SpawnMissile>({20, 1, 0});
  block({20, 1, 0}, "Enemy", true);
  for (SpawnMissile* m : {byAge, byTouch}) {
    // The empty entry in the middle checks that the list is read to its end: two pieces are
    // expected from three entries, not one.
    m->spawn = {TemplateRef{{"template:Plain"}}, TemplateRef{}, TemplateRef{{"template:Plain"}}};
    m->rotation = {0, 90, 0};
  }
  play(0.3f);
  EXPECT_EQ(count("Missile"), 0);
  EXPECT_EQ(count("Boom"), 2);
  int atAge = 0, atTouch = 0;
  for (Object* root : engine.activeScene().roots())
    if (root->name() == "Plain") {
      (root->position().x < 10 ? atAge : atTouch) += 1;
      // The missiles themselves are not turned, so the 90 degrees of yaw can come from the
      // `rotation` field alone.
      EXPECT_NEAR(std::abs(glm::dot(root->rotation(), yaw(90))), 1, 1e-4f);
    }
  EXPECT_EQ(atAge, 2) << "unset entries are skipped";
  EXPECT_EQ(atTouch, 2);
}

// The split is due at 0.5 s, so nothing has happened at 0.4 s and everything has by 0.6 s, when
// the missile has given way to four pieces and one explosion.
TEST_F(MissileTest, ARacemeSplitsOnceItsFrameTimeRunsOut) {
  std::ofstream(dir / "templates" / "Plain.json") << R"({"objects": [{"name": "Plain"}]})";
  RacemeMissile* r = missile<RacemeMissile>({0, 50, 0}, "Missile", 5);
  r->missile = TemplateRef{{"template:Plain"}};
  r->numberToSpaw = 4;
  r->activateOthersTime = 0.5f;
  const ObjectRef raceme = r->object().ref();
  play(0.4f);
  EXPECT_EQ(count("Plain"), 0);
  const Vec3 before = raceme.get()->position();
  play(0.2f);
  EXPECT_EQ(count("Plain"), 4);
  EXPECT_EQ(count("Missile"), 0);
  EXPECT_EQ(count("Boom"), 1);
  // The split pose is the missile's last, a step or few past `before`; the pieces scatter 0.2
  // round it (the missile itself is gone and its fields with it).
  std::vector<Vec3> pieces;
  for (Object* root : engine.activeScene().roots())
    if (root->name() == "Plain") pieces.push_back(root->position());
  for (const Vec3& a : pieces) {
    // At speed 5 the missile can go 1.0 further in the 0.2 s after `before` was read, and with a
    // scatter of 0.2 that makes 1.2.
    EXPECT_LE(length(a - before), 1.2f);
    // Two pieces that are each within 0.2 of the same split point can be no more than 0.4 apart.
    for (const Vec3& b : pieces) EXPECT_LE(length(a - b), 0.4f + 1e-4f);
  }
}

TEST_F(MissileTest, ACarrierReleasesOnItsPhysicsTimeBetweenItsAgesAndMirrorsItsAngle) {
  std::ofstream(dir / "templates" / "Plain.json") << R"({"objects": [{"name": "Plain"}]})";
  Carrier* c = missile<Carrier>({0, 50, 0}, "Missile", 1);
  c->missile = TemplateRef{{"template:Plain"}};
  c->startSpawn = 0.5f;
  c->spawnTimeTic = 0.5f;
  c->spawnCarrierTime = 1.0f;  // releases between ages 0.5 and 1.5
  c->mirror = true;
  c->spawAngle = {0, 30, 0};
  c->lifeTime = 5;
  play(0.45f);
  EXPECT_EQ(count("Plain"), 0);
  play(1.5f);
  std::vector<float> yaws;
  // For a turn about the y axis alone, the quaternion's y is the sine of half the angle: 30
  // degrees gives about 0.259, and twice its arcsine gives 30 again with its sign. The roots are
  // taken to be in order of release.
  for (Object* root : engine.activeScene().roots())
    if (root->name() == "Plain") yaws.push_back(glm::degrees(2 * std::asin(root->rotation().y)));
  ASSERT_EQ(yaws.size(), 3u) << "at about 0.5, 1.0 and 1.5";
  EXPECT_NEAR(yaws[0], 30, 1e-3f);
  EXPECT_NEAR(yaws[1], -30, 1e-3f);
  EXPECT_NEAR(yaws[2], 30, 1e-3f);
}

// In the first 0.4 s it falls 4 * 0.4 = 1.6, from 20 to 18.4, and does not move forward in spite
// of its speed of 10. By 1.4 s it has been active for 0.9 s and must have a target and be on its
// way.
TEST_F(MissileTest, AnAirToAirMissileDropsFirstThenHunts) {
  Object* t = target({0, 0, 60});
  AirToAir* a = missile<AirToAir>({0, 20, 0}, "Missile", 10);
  a->activateMissile = 0.5f;
  a->fallSpeed = 4;
  play(0.4f);
  EXPECT_NEAR(a->object().position().y, 18.4f, 0.1f) << "falling along its own down axis";
  EXPECT_NEAR(a->object().position().z, 0, 1e-3f);
  play(1.0f);
  EXPECT_GT(a->object().position().z, 5);
  EXPECT_FLOAT_EQ(a->offSet, 2);
  EXPECT_EQ(a->SelectedTarget.get(), t);
}

class TorretTest : public MissileTest {
 protected:
  TorretTest() {
    torret = engine.create("Torret")->add<Torret>();
    torret->missileType = {TemplateRef{{"template:Plain"}}};
    torret->muzzleFlash = TemplateRef{{"template:Boom"}};
    std::ofstream(dir / "templates" / "Plain.json") << R"({"objects": [{"name": "Plain"}]})";
    // Each kind of launch point has its own x (0, 10 or 20) and the index as its z, so the
    // position of a shot tells which list and which index it used.
    for (int k = 0; k < 2; ++k) {
      torret->launchPositionTorret.push_back(point({0, 0, static_cast<float>(k)}));
      torret->launchPositionSide.push_back(point({10, 0, static_cast<float>(k)}));
      torret->launchPositionUp.push_back(point({20, 0, static_cast<float>(k)}));
    }
  }
  ObjectRef point(Vec3 at) {
    Object* p = engine.create("Point");
    p->setPosition(at);
    return p->ref();
  }
  // Shots are told apart by position alone and come in the order of the scene's roots, which the
  // index test compares with the order of firing.
  std::vector<Vec3> shots() {
    std::vector<Vec3> at;
    for (Object* root : engine.activeScene().roots())
      if (root->name() == "Plain") at.push_back(root->position());
    return at;
  }
  Torret* torret = nullptr;
};

// Holds the stick to one side for 60 steps, 1.2 s, which is long enough to reach the limit. The
// widest angle seen must stay under 45, and the final one must be 44 on the side of the input.
TEST_F(TorretTest, TheYawSnapsBackToFortyFourDegreesAtEitherLimit) {
  for (float input : {1.0f, -1.0f}) {
    torret->object().setRotation(Quat(1, 0, 0, 0));
    torret->horizontal = input;
    float widest = 0;
    for (int step = 0; step < 60; ++step) {
      engine.frame(Time::kFixedDelta);
      torret->horizontal = input;  // no input service here: keep the stick held
      const float y = torret->object().rotation().y;
      widest = std::max(widest, std::abs(glm::degrees(2 * std::asin(y))));
    }
    SCOPED_TRACE(input);
    EXPECT_LT(widest, 45.0f);
    // Read after the loop, so the check depends on the 60th step being one that snaps back, and
    // not one that has just turned further.
    const Quat held = torret->object().rotation();
    EXPECT_NEAR(std::abs(glm::dot(held, yaw(44 * input))), 1, 1e-4f) << "the last step snapped to 44";
  }
}

// There are two points in each list, so the index goes 0, 1, 0, 1 and back to 0 over the first
// four shots, whichever operation fires. That is why the first side shot leaves from its second
// point.
TEST_F(TorretTest, TheFourShootOperationsShareOneLaunchIndex) {
  torret->ShootTorret(0);
  torret->ShootSideTorret(0);
  torret->ShootTorret(0);
  torret->ShootUpTorret(0);
  torret->ShootSideTorretNormalBullet(0);  // no points there: nothing fires, the index stays
  frames(1);
  const std::vector<Vec3> expected = {{0, 0, 0}, {10, 0, 1}, {0, 0, 0}, {20, 0, 1}};
  EXPECT_EQ(shots(), expected);
  EXPECT_EQ(torret->i, 0);
  // The flashes hang on the turret as children, so they can be counted there: two from ShootTorret
  // and one from the side shot.
  EXPECT_EQ(torret->object().childCount(), 3u) << "a flash for each but the upward shot";
  torret->ShootTorret(3);  // no such missile: the index still moves on
  EXPECT_EQ(torret->i, 1);
}

TEST_F(MissileTest, TheTurretButtonShowsOnAPickUpAndHidesWhenTheSkillIsUsed) {
  Object* button = engine.create("turret_btn");
  Object* hero = walker("Hero", "Player", {0, 1, 0});
  auto* receiver = hero->add<Turret>();
  receiver->turret_btn = button->ref();
  frames(1);
  EXPECT_FALSE(button->activeSelf());
  // Placed on the hero so that a touch does happen; the button staying hidden then shows that the
  // tag was checked, not that the touch was missed.
  auto* box = target({0, 1, 0}, "Ally");
  box->add<physics::BoxCollider>()->isTrigger = true;
  frames(3);
  EXPECT_FALSE(button->activeSelf()) << "only a \"Turret\" counts";
  Object* pickUp = target({0, 1, 0}, "Turret");
  pickUp->add<physics::BoxCollider>()->isTrigger = true;
  frames(3);
  EXPECT_TRUE(button->activeSelf());
  // Both boxes are named "Target", so the one that remains is the "Ally", which the receiver left
  // alone.
  EXPECT_EQ(count("Target"), 1) << "the pick-up is taken";
  // The message reaches the receiver by the method's name, and the check follows with no frame in
  // between, so the button must be hidden within the call.
  hero->sendMessage("turret");
  EXPECT_FALSE(button->activeSelf());
}

}  // namespace
}  // namespace bolt::world::test
