// Tanks on a real navmesh, their meter and wave, delayed bullets, rocket strikes and the
// lifetime components, against a real Bullet world.
#include <fstream>

#include "base/progress_keys.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/register_render.h"
#include "platform/render/world_text.h"
#include "tests/world/world_fixture.h"
#include "world/delay_bullet_move.h"
#include "world/game_controller.h"
#include "world/hit_point.h"
#include "world/hit_point_target.h"
#include "world/lifetime_components.h"
#include "world/rocket_enemy_destroy.h"
#include "world/tank_enemy.h"

namespace bolt::world::test {
namespace {

// Tanks, bullets and timed objects are stepped through a physics world, and their state is read
// between steps. TankTest supplies the templates, markers, floor and counting helpers;
// TankMeterTest adds a tank with a damage meter, and BulletTest adds solid obstacles and a delayed
// bullet. Results are mostly counted as root objects by name, so each template has a name of its
// own. Times are given in steps: a delay of 0.5 s, for instance, is 25 steps.
constexpr float kStep = 0.02f;  // one fixed step per frame, so each Move is seen

class TankTest : public WorldTest {
 protected:
  TankTest() {
    nav::registerNavTypes();
    render::registerRenderTypes();
    kits::combat::registerCombatKitTypes();
    nav::NavWorld::install(engine);
    std::ofstream(dir / "templates" / "PopUp.json")
        << R"({"objects": [{"name": "PopUp", "children": [{"name": "Number", "components": [{"type": "WorldText"}]}]}]})";
    std::ofstream(dir / "templates" / "Boom.json") << R"({"objects": [{"name": "Boom"}]})";
    std::ofstream(dir / "templates" / "Hull.json") << R"({"objects": [{"name": "Hull", "tag": "Enemy"}]})";
  }
  void ground() {
    Object* level = engine.create("Level");
    Object* floor = engine.create("Floor", level);
    // The box is 1 thick and centred at -0.5, so its top is at height 0, where the markers and
    // tanks are placed.
    floor->setPosition({0, -0.5f, 0});
    floor->add<physics::BoxCollider>()->size = {60, 1, 60};
    level->add<nav::NavSurface>();
  }
  Object* marker(const std::string& name, Vec3 at, const std::string& tag = "PathPoint") {
    Object* o = engine.create(name);
    o->setTag(tag);
    o->setPosition(at);
    return o;
  }
  /// Seeds the run so the tank's first draw, its start index among `count` points, is `index`.
  void seedStartIndex(int index, int count) {
    // Tries seeds in turn on a separate generator, then gives the engine the first that fits.
    // Nothing else may draw from the engine's generator before the tank does, and index must be a
    // value that range can return, or the loop never ends.
    for (uint64_t seed = 1;; ++seed)
      if (Random(seed).range(0, count) == index) return engine.random().setSeed(seed);
  }
  TankEnemy* tank(Vec3 at, bool withAgent = true) {
    Object* o = engine.create("Tank");
    o->setTag("Enemy");
    o->setPosition(at);
    if (withAgent) o->add<nav::NavAgent>();
    auto* t = o->add<TankEnemy>();
    t->explosion = TemplateRef{{"template:Boom"}};
    return t;
  }
  int roots(const std::string& name) {
    int n = 0;
    // An object whose removal has been asked for is left out, so the count falls at once and not
    // only when the object is really gone.
    for (Object* r : engine.activeScene().roots()) n += r->name() == name && !r->pendingRemoval();
    return n;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kStep);
  }
};

TEST_F(TankTest, FromTheLastPointItTargetsItAgainThenCountsOnWrapsToZeroAndHeadsForPointZero) {
  ground();
  const Vec3 points[] = {{-8, 0, 0}, {0, 0, 8}, {8, 0, 0}};
  for (int i = 0; i < 3; ++i) marker("P" + std::to_string(i), points[i]);
  // With index 2 of 3 the tank begins on its way to the last point, the one place from which the
  // wrap is reached straight away.
  seedStartIndex(2, 3);
  TankEnemy* t = tank({0, 0, -8});
  t->speed = 6;
  steps(1);
  nav::NavAgent* agent = t->agent.get();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(t->selectedPoint, 2);
  EXPECT_GE(agent->avoidancePriority, 1);
  EXPECT_LE(agent->avoidancePriority, 99);
  EXPECT_FLOAT_EQ(agent->speed, 6);

  // Each change of the index, with where the agent was sent at that step.
  struct Change {
    int index;
    Vec3 destination;
  };
  std::vector<Change> seen;
  // One step at a time, so no change of index is missed and each is stored with the destination of
  // that same step. The limit is 12 s; the way to the last point is about 11.3 units, or some 2 s
  // at speed 6.
  for (int i = 0; i < 600 && seen.size() < 3; ++i) {
    const int before = t->selectedPoint;
    steps(1);
    if (t->selectedPoint != before) seen.push_back({t->selectedPoint, agent->destination});
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_LE(length(t->object().position() - points[2]), 1.5f) << "it arrived at the last point first";
  // The index runs one step ahead of the destination: the agent is sent to the current point and
  // the index then advances. So 3 goes with point 2, the wrap to 0 sends the agent nowhere new,
  // and 1 goes with point 0.
  EXPECT_EQ(seen[0].index, 3);
  EXPECT_LE(length(seen[0].destination - points[2]), 0.1f);
  EXPECT_EQ(seen[1].index, 0);
  EXPECT_LE(length(seen[1].destination - points[2]), 0.1f);
  EXPECT_EQ(seen[2].index, 1);
  EXPECT_LE(length(seen[2].destination - points[0]), 0.1f);
}

TEST_F(TankTest, WithoutPointsOrAgentATankStandsStill) {
  ground();
  TankEnemy* alone = tank({0, 0, 0});
  TankEnemy* noAgent = tank({4, 0, 0}, false);
  steps(1);
  marker("Late", {8, 0, 0});  // appears after the patrols were set up: not theirs
  steps(50);
  EXPECT_LE(length(alone->object().position() - Vec3(0, 0, 0)), 0.05f);
  // Compared exactly, as without an agent nothing may move this tank at all; the one on the
  // navmesh is allowed a small shift.
  EXPECT_EQ(noAgent->object().position(), Vec3(4, 0, 0));
}

// A tank as a level builds it: meter, bar, pop-up, and the sheet the hero's volumes strike.
class TankMeterTest : public TankTest {
 protected:
  TankMeterTest() {
    t = tank({0, 0, 0}, false);
    Object* bar = engine.create("Bar", &t->object());
    meter = t->object().add<HitPoint>();
    meter->MaxHitPoint = 40;
    meter->popUp = TemplateRef{{"template:PopUp"}};
    meter->CurrentHitPoint = bar->ref();
    t->object().add<HitPointTarget>();
    // The first step starts the meter, which then stands at its full 40; the tests below count
    // down from there.
    steps(1);
  }
  std::string lastPopUp() {
    std::string text;
    // Roots come in the order they were made, so the last match is the newest pop-up. With none,
    // the text stays empty.
    for (Object* r : engine.activeScene().roots())
      if (r->name() == "PopUp") text = r->children().front()->get<render::WorldText>()->text;
    return text;
  }
  TankEnemy* t = nullptr;
  HitPoint* meter = nullptr;
};

TEST_F(TankMeterTest, AHitBelowZeroShowsTheFullAmountEmptiesTheBarAndTheTankExplodesOnce) {
  Object* bar = t->object().children().front();
  meter->ApplyDamage(30);
  EXPECT_FALSE(t->dead);
  // Only 10 of the 40 points are left here. The pop-up must still show 25, while the meter stops
  // at 0 and does not go to -15.
  meter->ApplyDamage(25);
  EXPECT_EQ(lastPopUp(), "25");
  EXPECT_FLOAT_EQ(meter->CurrentPoint, 0);
  EXPECT_FLOAT_EQ(bar->localScale().x, 0);
  meter->ApplyDamage(10);  // a missile landing in the same frame
  EXPECT_TRUE(t->dead);
  EXPECT_EQ(roots("Boom"), 1);
  // The tank goes with this step, and its meter and bar with it, so from here on only the root
  // counts may be read.
  steps(1);
  EXPECT_EQ(roots("Tank"), 0);
  EXPECT_EQ(roots("Boom"), 1);
}

TEST_F(TankMeterTest, TheHerosHitVolumesTakeTheirArmedAmountOffTheMeter) {
  Object* swing = engine.create("Swing");
  auto* volume = swing->add<kits::combat::HitVolume>();
  volume->shooterTag = "Player";
  volume->totalDamage = 15;
  // The volume's own pop-up is off, so the "15" found below can only come from the meter.
  volume->showPopup = false;
  steps(1);
  EXPECT_EQ(volume->strike(t->object()), "15");
  EXPECT_FLOAT_EQ(meter->CurrentPoint, 25);
  EXPECT_EQ(lastPopUp(), "15");
  // A volume remembers whom it has struck, so it must be reset before it can hit the same tank
  // again.
  volume->resetTargets();
  volume->totalDamage = 100;
  volume->strike(t->object());
  EXPECT_TRUE(t->dead);
  // Reset once more, so that the empty answer is due to the dead tank and not to an earlier strike
  // in the volume's memory.
  volume->resetTargets();
  EXPECT_EQ(volume->strike(t->object()), "") << "a dead tank is no target";
  EXPECT_EQ(roots("Boom"), 1);
}

TEST_F(TankTest, AWaveIsThreeTanksEachAtAPointDrawnOnItsOwn) {
  Object* spawner = engine.create("Spawner");
  auto* controller = spawner->add<GameController>();
  std::vector<Object*> points;
  for (int i = 0; i < 4; ++i) {
    points.push_back(marker("S" + std::to_string(i), {10.0f * i, 0, 5}, "SpawnPoint"));
    // Each point has its own turn, 0, 30, 60 or 90 degrees, so a tank given the wrong point's
    // rotation is noticed.
    points.back()->setRotation(eulerDegrees({0, 30.0f * i, 0}));
    controller->spawnPoint.push_back(points.back()->ref());
  }
  controller->SpawnEnemyTank();
  EXPECT_EQ(roots("Hull"), 0) << "no template, no wave";
  controller->tank = TemplateRef{{"template:Hull"}};

  std::vector<int> used(4, 0);
  bool shared = false;
  for (int wave = 0; wave < 20; ++wave) {
    const int before = roots("Hull");
    controller->SpawnEnemyTank();
    ASSERT_EQ(roots("Hull"), before + 3);
    std::vector<int> inWave(4, 0);
    int seenThisWave = 0;
    for (Object* r : engine.activeScene().roots()) {
      // New roots come last, so the first `before` hulls belong to earlier waves. In the second
      // wave `before` is 3: hulls 0 to 2 are passed over and 3 to 5 are counted. The counter moves
      // only for hulls, because the name is tested first.
      if (r->name() != "Hull" || seenThisWave++ < before) continue;
      for (int i = 0; i < 4; ++i)
        if (length(r->position() - points[i]->position()) < 1e-4f) {
          EXPECT_LT(length(r->rotation() * Vec3(0, 0, 1) - points[i]->rotation() * Vec3(0, 0, 1)), 1e-4f);
          ++inWave[i];
          ++used[i];
        }
    }
    for (int n : inWave) shared |= n > 1;
  }
  // Twenty waves make 60 draws. With even draws, the chance that one of four points is never used
  // is about one in ten million, and that no wave repeats a point is smaller still.
  for (int n : used) EXPECT_GT(n, 0);
  EXPECT_TRUE(shared) << "two tanks of a wave may share a point";

  controller->spawnPoint.clear();
  const int before = roots("Hull");
  controller->SpawnEnemyTank();
  EXPECT_EQ(roots("Hull"), before) << "no points: the wave is skipped, not a crash";
}

// Bullets fly along +x (turned 90 degrees about the vertical; their direction is local +z).
class BulletTest : public TankTest {
 protected:
  Object* solid(const std::string& name, const std::string& tag, Vec3 at) {
    Object* o = marker(name, at, tag);
    o->add<physics::BoxCollider>()->size = {1, 4, 4};
    return o;
  }
  DelayBulletMove* bullet(bool explodes) {
    Object* o = engine.create("Bullet");
    o->setRotation(eulerDegrees({0, 90, 0}));
    // As a trigger the bullet is not pushed back by a crate; what it touches is reported and it
    // flies on.
    o->add<physics::SphereCollider>()->isTrigger = true;
    o->add<physics::Rigidbody>()->useGravity = false;
    auto* volume = o->add<kits::combat::HitVolume>();
    volume->shooterTag = "Enemy";
    volume->totalDamage = 7;
    volume->showPopup = false;
    volume->hitEffect = TemplateRef{{"template:Smoke"}};
    volume->bombHit.enable = explodes;
    volume->bombHit.bombRadius = 4;
    auto* b = o->add<DelayBulletMove>();
    b->delay = 0.5f;
    b->speed = 10;
    b->duration = 3;
    return b;
  }
};

TEST_F(BulletTest, ItWaitsThenFliesThroughAllButAWallWhereItLeavesItsEffectAndMaybeExplodes) {
  // One lane per case, far enough apart that an explosion reaches only its own lane.
  const struct {
    bool explodes;
    float meterAfter;
  } cases[] = {{false, 40}, {true, 33}};
  std::vector<DelayBulletMove*> bullets;
  std::vector<HitPoint*> heroes;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Lanes are 20 apart and the blast radius is 4, so the hero in the first lane cannot be hurt
    // by the bullet that explodes in the second.
    const float z = 20.0f * static_cast<float>(i);
    solid("Crate", "", {4, 0, z});
    solid("Wall", "Wall", {12, 0, z});
    // Beside the lane: only an explosion reaches it.
    Object* hero = solid("Hero", "Player", {11, 0, z + 2.5f});
    // The usual 4-wide box would reach to within 0.5 of the lane's middle. A cube of 1 keeps its
    // near side 2 away, yet well inside the blast radius.
    hero->get<physics::BoxCollider>()->size = Vec3(1);
    heroes.push_back(hero->add<HitPoint>());
    heroes.back()->MaxHitPoint = 40;
    hero->add<HitPointTarget>();
    bullets.push_back(bullet(cases[i].explodes));
    bullets.back()->object().setPosition({0, 0, z});
  }
  steps(24);  // 0.48 s
  for (DelayBulletMove* b : bullets) {
    EXPECT_TRUE(b->object().get<physics::Rigidbody>()->isKinematic);
    EXPECT_FALSE(b->moving);
    EXPECT_FLOAT_EQ(b->object().position().x, 0);
  }
  // In all 1.08 s have passed, 0.58 s of them in flight. At speed 10 that is about 5.8 units,
  // beyond the crate's far side at 4.5.
  steps(30);  // past the crates by now
  for (DelayBulletMove* b : bullets) {
    EXPECT_TRUE(b->moving);
    EXPECT_GT(b->object().position().x, 5);
    EXPECT_FALSE(b->object().pendingRemoval()) << "a crate does not stop it";
  }
  EXPECT_EQ(roots("Smoke"), 0);
  // Ends at 2.28 s, before the 3 s duration could remove the bullets, so their absence is the
  // wall's doing. The bullet pointers must not be used after this.
  steps(60);
  EXPECT_EQ(roots("Bullet"), 0) << "a wall stops it";
  // One at each wall, and the kit's own over the hero the explosion struck.
  EXPECT_EQ(roots("Smoke"), 3);
  for (Object* r : engine.activeScene().roots()) {
    if (r->name() == "Smoke") {
      EXPECT_GT(r->position().x, 10);
    }
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].explodes);
    EXPECT_FLOAT_EQ(heroes[i]->CurrentPoint, cases[i].meterAfter);
  }
}

TEST_F(BulletTest, WithNoWallItFliesForItsDurationAndIsGone) {
  DelayBulletMove* b = bullet(false);
  b->duration = 1;
  // The life is 0.5 s of delay plus 1 s of flight. After 70 steps, 1.4 s, the bullet is still
  // there; after 80, 1.6 s, it is gone.
  steps(25 + 45);
  EXPECT_EQ(roots("Bullet"), 1);
  steps(10);
  EXPECT_EQ(roots("Bullet"), 0);
  EXPECT_EQ(roots("Smoke"), 0);
}

TEST_F(BulletTest, ARocketPaysTenPerEnemyAndCarItStrikesAndRemovesOnlyTheCars) {
  base::keys::Score.set(5);
  for (int i = 0; i < 3; ++i) solid("Soldier" + std::to_string(i), "Enemy", {3.0f + 3 * i, 0, 0});
  solid("Car", "TrafficCar", {14, 0, 0});
  Object* prise = engine.create("Prise");
  prise->setActive(false);
  DelayBulletMove* b = bullet(false);
  b->delay = 0;
  // The whole test lasts 2 s, so the bullet cannot run out of time before it reaches the car at
  // 14.
  b->duration = 10;
  auto* rocket = b->object().add<RocketEnemyDestroy>();
  rocket->Prise = prise->ref();
  int rewardsSeen = 0;
  for (int i = 0; i < 100; ++i) {
    steps(1);
    for (Object* r : engine.activeScene().roots())
      if (r->name() == "Prise" && r != prise && r->activeSelf()) {
        EXPECT_FLOAT_EQ(r->position().y, 2.3f);
        ++rewardsSeen;
      }
  }
  // Three enemies and one car at ten each add 40 to the 5 already held.
  EXPECT_EQ(base::keys::Score.get(), 5 + 40);
  EXPECT_GT(rewardsSeen, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(roots("Soldier" + std::to_string(i)), 1);
  EXPECT_EQ(roots("Car"), 0);
}

TEST_F(TankTest, TheLifetimeComponentsRemoveTheirObjectsOnTime) {
  // Sorted by life, because all three objects are made together and the elapsed time carries over
  // from one case to the next.
  const struct {
    const char* name;
    float life;
  } cases[] = {{"ByTime", 1.0f}, {"ObjectC", 1.5f}, {"ThisObject", 12.0f}};
  engine.create("ByTime")->add<DestroyByTime>();
  engine.create("ObjectC")->add<DestroyObjectC>();
  engine.create("ThisObject")->add<destroythisobject>();
  float elapsed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops about two steps short of the end, and four more steps then pass it. For a life of 1 s
    // that is 48 steps with the object present and 52 with it gone; the margin also takes up
    // rounding.
    const int before = static_cast<int>((c.life - elapsed) / kStep) - 2;
    steps(before);
    elapsed += before * kStep;
    EXPECT_EQ(roots(c.name), 1);
    steps(4);
    elapsed += 4 * kStep;
    EXPECT_EQ(roots(c.name), 0);
  }
}

// Turns the camera in its own update, which runs after the billboard's object was made.
class CameraTurner : public Component {
 public:
  void update() override { object().setRotation(object().rotation() * eulerDegrees({0, 10, 0})); }
  static void reflect() { Registry::get().type<CameraTurner>("CameraTurner"); }
};

TEST_F(TankTest, ABillboardTakesTheCamerasRotationAfterTheFramesOtherWork) {
  CameraTurner::reflect();
  Object* sign = engine.create("Sign");
  sign->add<FaceCamera>();
  Object* camera = marker("Camera", {0, 5, -5}, "MainCamera");
  camera->add<CameraTurner>();
  steps(3);
  // The camera turns 10 degrees a step, so a sign one step behind would differ by about 0.17, far
  // above this limit.
  EXPECT_LT(length(sign->rotation() * Vec3(0, 0, 1) - camera->rotation() * Vec3(0, 0, 1)), 1e-5f);
  // Proves that the camera did turn; otherwise two unturned objects would pass the check above.
  EXPECT_GT(length(camera->rotation() * Vec3(0, 0, 1) - Vec3(0, 0, 1)), 0.1f);
}

TEST_F(TankTest, TheFirstKeeperOutlivesSceneLoadsAndLaterCopiesVanish) {
  std::filesystem::create_directories(dir / "scenes");
  // Both scenes hold a keeper with the same tag, and an object named after the scene that shows
  // which one has loaded.
  for (const char* scene : {"First", "Second"})
    std::ofstream(dir / "scenes" / (std::string(scene) + ".json"))
        << R"({"objects": [{"name": "Music", "tag": "BGSound", "components": [{"type": "DestroyThis"}]},
                           {"name": ")"
        << scene << R"("}]})";
  ASSERT_TRUE(engine.scenes().loadNow("First"));
  steps(1);
  Object* first = engine.findWithTag("BGSound");
  ASSERT_NE(first, nullptr);
  // The serial identifies the object itself, so a new keeper that merely looks the same would be
  // told apart from the first.
  const uint64_t serial = first->serial();
  engine.scenes().load("Second");
  steps(3);
  ASSERT_NE(engine.find("Second"), nullptr);
  const std::vector<Object*> keepers = engine.findAllWithTag("BGSound");
  ASSERT_EQ(keepers.size(), 1u);
  EXPECT_EQ(keepers.front()->serial(), serial);
  EXPECT_EQ(&keepers.front()->scene(), &engine.persistentScene());
}

}  // namespace
}  // namespace bolt::world::test
