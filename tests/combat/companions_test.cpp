// Summoned companions, returning monsters, walking through what was summoned and teleporters,
// in small scenes built for each rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "combat/ignore_player_collision.h"
#include "combat/respawn_monster.h"
#include "combat/spawn_pet.h"
#include "combat/spawn_player.h"
#include "combat/teleporter.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/kits/combat/companion_ai.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/kits/combat/player_controller.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat::test {
namespace {

using kits::combat::GlobalConditions;

// A mount that knows how to leave: counts the times a mount was asked (outside the mount, which
// a scene change takes away).
struct MountStub : Component {
  // Shared by all tests of the program, so a test that reads it sets it to 0 first.
  static inline int asked = 0;
  void DestroySelf() { ++asked; }
};

// Adds physics, the combat kit and two templates to the common fixture. Tests put a hero in with
// summoner, leave a summoning object with summon, and find what came of it through controller->pet
// or by name with live.
class CompanionsTest : public CombatTest {
 protected:
  CompanionsTest() {
    kits::combat::registerCombatKitTypes();
    physics::registerPhysicsTypes();
    physics::PhysicsWorld::install(engine);
    Registry::get().type<MountStub>("CompanionsTestMount").op("DestroySelf", &MountStub::DestroySelf);
    // The stats are uneven numbers on purpose useful for the checks: 77, 6 and 90 show that the
    // template's own values were left as they were.
    writeTemplate("Pet", R"({"name": "Pet", "tag": "Ally", "components": [
        {"type": "StatusC", "fields": {"atk": 77, "def": 6, "maxHealth": 90, "totalMaxHealth": 90, "health": 90,
                                   "deathBody": "template:Wreck"}},
        {"type": "CompanionAI"}]})");
    // Turned by 10 degrees, so a copy that kept its template's rotation would differ from one that
    // took the spawn point's.
    writeTemplate("Grunt", R"({"name": "Grunt", "tag": "Enemy", "rotation": [0, 10, 0]})");
  }
  // These are static and outlive the engine of a test; left set, the next test would start with a
  // frozen player or a reference into an engine that is gone.
  ~CompanionsTest() override {
    GlobalConditions::mainPlayer = {};
    GlobalConditions::freezePlayer = false;
  }

  template <class C>
  C* addTo(Object* o, const std::function<void(C&)>& init = {}) {
    // The callback fills in the fields while the component is being added, so they are in place
    // before its first frame.
    return static_cast<C*>(o->add(Registry::get().of<C>(), [&](Component& c) {
      if (init) init(static_cast<C&>(c));
    }));
  }

  /// A hero of `level` with a controller, turned a quarter round.
  Object* summoner(int level) {
    // Not run yet, so the sheet, the rotation and the controller are all there when the first
    // frame comes.
    StatusC* sheet = character("Hero", "Player", [&](StatusC& s) { s.level = level; }, false);
    Object* hero = &sheet->object();
    hero->setRotation(Quat(glm::radians(Vec3(0, 90, 0))));
    controller = addTo<kits::combat::PlayerController>(hero);
    frames(1);
    return hero;
  }
  /// The summoning object a skill leaves, armed by `hero` as the controller arms it; it goes
  /// once it has summoned, so only a reference to it comes back.
  ObjectRef summon(Object* hero, Vec3 at, const std::function<void(SpawnPetC&)>& init = {}) {
    Object* o = engine.create("Summoning");
    o->setPosition(at);
    // The shooter is how the summoning object knows its summoner, whose level, rotation and
    // controller the new companion depends on.
    addTo<kits::combat::HitVolume>(o, [&](kits::combat::HitVolume& v) { v.shooter = hero->ref(); });
    addTo<SpawnPetC>(o, [&](SpawnPetC& s) {
      s.petTemplate.path = "template:Pet";
      if (init) init(s);
    });
    const ObjectRef summoning = o->ref();
    // One frame is enough for the summoning object to raise the companion.
    frames(1);
    return summoning;
  }
  // Looks at the roots of the active scene only and leaves out objects already marked for removal,
  // which may still be listed until the frame ends.
  std::vector<Object*> live(std::string_view name) {
    std::vector<Object*> out;
    for (Object* o : engine.activeScene().roots())
      if (o->name() == name && !o->pendingRemoval()) out.push_back(o);
    return out;
  }

  kits::combat::PlayerController* controller = nullptr;
};

TEST_F(CompanionsTest, StatsFollowTheSummonersLevelWithBothPartsCutTowardsZero) {
  struct Case {
    int level, maxLevel, minAtk, maxAtk;
    int atk, min, max;
  };
  const Case cases[] = {
      {50, 100, 5, 500, 249, 2, 247},   // 250 exactly; the cuts lose a point
      {1, 100, 5, 500, 5, 5, 0},        // level 1 is the low line
      {100, 100, 5, 500, 500, 0, 500},  // maxLevel is the high line
      {2, 2, 7, 9, 9, 0, 9},            // the smallest span there is
      {10, 100, -5, 500, 41, -4, 45},   // a negative stat cuts towards zero, not down
  };
  // The results follow min * (maxLevel - level) / (maxLevel - 1) plus max * (level - 1) /
  // (maxLevel - 1), each part cut before they are added. Level 10 of 100 from -5 to 500 gives
  // -4.5, cut to -4, and 45.4, cut to 45, together 41.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " of " << c.maxLevel);
    Object* pet = engine.create("Target");
    StatusC* sheet = addTo<StatusC>(pet);
    // No frame runs in this test, so the component never acts by itself and only the direct calls
    // below change the sheet.
    auto* calc = addTo<SpawnPetC>(engine.create("Calc"), [&](SpawnPetC& s) {
      s.currentLv = c.level;
      s.maxLevel = c.maxLevel;
      s.minStatus.atk = c.minAtk;
      s.maxStatus.atk = c.maxAtk;
      s.minStatus.maxHealth = 100;
      s.maxStatus.maxHealth = 1000;
      s.minStatus.maxMana = 10;
      s.maxStatus.maxMana = 10;
    });
    calc->CalculateStatLv(pet);
    EXPECT_EQ(sheet->atk, c.atk);
    EXPECT_EQ(sheet->health, sheet->maxHealth) << "health follows the new maximum";
    EXPECT_EQ(sheet->mana, sheet->maxMana);
    // min and max are left by the last stat, maxMana; check the attack's parts on their own.
    calc->maxStatus.maxMana = 0;
    calc->minStatus.maxMana = 0;
    // All six stats get the same two ends, so whichever is worked out last leaves the attack's
    // parts in min and max. It also makes the mana equal to the expected attack.
    calc->minStatus = {c.minAtk, c.minAtk, c.minAtk, c.minAtk, c.minAtk, c.minAtk};
    calc->maxStatus = {c.maxAtk, c.maxAtk, c.maxAtk, c.maxAtk, c.maxAtk, c.maxAtk};
    calc->CalculateStatLv(pet);
    EXPECT_EQ(calc->min, c.min);
    EXPECT_EQ(calc->max, c.max);
    EXPECT_EQ(sheet->mana, c.atk);
  }
}

TEST_F(CompanionsTest, AMaxLevelBelowTwoIsLoggedAndTheTemplatesStatsStay) {
  Object* hero = summoner(50);
  // The stat line divides by maxLevel - 1, which is 0 for a maxLevel of 1; the smaller values have
  // no span from level 1 upwards either. Each summon must still give a companion and log once.
  for (int maxLevel : {1, 0, -3}) {
    SCOPED_TRACE(maxLevel);
    summon(hero, {0, 0, 0}, [&](SpawnPetC& s) {
      s.autoSetLvStatus = true;
      s.maxLevel = maxLevel;
    });
    Object* pet = controller->pet.get();
    ASSERT_NE(pet, nullptr);
    const StatusC* sheet = pet->get<StatusC>();
    EXPECT_EQ(sheet->atk, 77);
    EXPECT_EQ(sheet->def, 6);
    EXPECT_EQ(sheet->health, 90);
  }
  EXPECT_EQ(logged("must be 2 or more"), 3);
}

TEST_F(CompanionsTest, ASummonRaisesTheCompanionBesideTheSummonerAndTheSecondDefeatsTheFirst) {
  Object* hero = summoner(50);
  // The level of 50 is not set here: it comes from the summoner's sheet.
  const ObjectRef first = summon(hero, {2, 1, 3}, [](SpawnPetC& s) {
                            s.autoSetLvStatus = true;
                            s.minStatus.atk = 5;
                            s.maxStatus.atk = 500;
                          });
  // Two outcomes are fine, since the object may be gone already or only be marked for removal.
  EXPECT_TRUE(!first.get() || first.get()->pendingRemoval()) << "the summoning object goes";
  Object* pet = controller->pet.get();
  ASSERT_NE(pet, nullptr);
  // Raised 0.3 above the summoning object: 1 becomes 1.3 here, and 0 becomes 0.3 for the second
  // companion.
  EXPECT_EQ(pet->position(), Vec3(2, 1.3f, 3));
  EXPECT_NEAR(glm::dot(pet->rotation(), hero->rotation()), 1.0f, 1e-5f) << "turned as the summoner";
  EXPECT_EQ(pet->get<kits::combat::CompanionAI>()->master.get(), hero);
  EXPECT_EQ(pet->get<StatusC>()->atk, 249) << "level 50 of 100";

  // A reference and not the pointer, because it turns empty once the object is removed and can
  // still be asked then.
  const ObjectRef firstPet = pet->ref();
  EXPECT_EQ(live("Wreck").size(), 0u);
  summon(hero, {-2, 0, 0});
  // One more frame after the one in summon, so that the first companion's defeat and removal are
  // both finished.
  frames(1);
  EXPECT_EQ(firstPet.get(), nullptr) << "the first companion is taken away";
  EXPECT_EQ(live("Wreck").size(), 1u) << "defeated: its remains are left";
  EXPECT_EQ(live("Pet").size(), 1u) << "one companion per summoner";
  Object* second = controller->pet.get();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, pet);
  EXPECT_EQ(second->position(), Vec3(-2, 0.3f, 0));

  // Fallen in a fight (its remains dropped then), it is only taken away by the next summon.
  second->get<StatusC>()->OnDamage(10000, 0);
  frames(1);
  // Two by now, one from each companion. The next summon must add none, which tells a plain
  // removal from a second defeat.
  const size_t wrecks = live("Wreck").size();
  EXPECT_EQ(wrecks, 2u) << "the fall dropped its remains";
  summon(hero, {0, 0, 0});
  frames(1);
  EXPECT_EQ(live("Wreck").size(), wrecks) << "no second remains";
  EXPECT_EQ(live("Pet").size(), 1u);
}

TEST_F(CompanionsTest, RemainsWithNoSpawnPointGoAfterDelayAndOneSecondBringingNothingBack) {
  // There is no object tagged SpawnPoint in this scene. With a delay of 2 s and the extra second
  // the remains go at 3 s, between the checks at 2.9 and 3.1.
  addTo<RespawnMonsterC>(engine.create("Remains"), [](RespawnMonsterC& r) {
    r.enemy.path = "template:Grunt";
    r.delay = 2;
  });
  play(2.9f);
  EXPECT_EQ(live("Remains").size(), 1u);
  play(0.2f);
  EXPECT_EQ(live("Remains").size(), 0u);
  EXPECT_EQ(live("Grunt").size(), 0u);
}

TEST_F(CompanionsTest, AMonsterComesBackAfterTheDelayInsideTheSquareOfARandomSpawnPoint) {
  const Vec3 points[] = {{10, 0, 20}, {-30, 2, 5}};
  for (const Vec3& p : points) {
    Object* o = engine.create("Point");
    o->setTag("SpawnPoint");
    o->setPosition(p);
    o->setRotation(Quat(glm::radians(Vec3(0, 45, 0))));
  }
  // Enough draws to see both points: with an even choice, all thirty would land on the same one
  // about once in 2^29 runs.
  constexpr int kRemains = 30;
  for (int i = 0; i < kRemains; ++i)
    addTo<RespawnMonsterC>(engine.create("Remains"), [](RespawnMonsterC& r) { r.enemy.path = "template:Grunt"; });
  // The delay is left at its default of 3 s, so this stops at 2.9 and the next step at 3.1.
  play(2.9f);
  EXPECT_EQ(live("Grunt").size(), 0u) << "nothing before the delay";
  play(0.2f);
  const std::vector<Object*> back = live("Grunt");
  ASSERT_EQ(back.size(), static_cast<size_t>(kRemains)) << "each copy named exactly as its template";
  int atFirst = 0;
  for (Object* g : back) {
    const Vec3 at = g->position();
    // The nearer point is the one that was drawn, because the squares, 10 by 10 units, lie far
    // apart: x runs from 10 to 20 in one and from -30 to -20 in the other.
    const Vec3& p = glm::distance(at, points[0]) < glm::distance(at, points[1]) ? points[0] : points[1];
    // Compares addresses, so it adds 1 for each monster that belongs to the first point.
    atFirst += &p == &points[0];
    EXPECT_GE(at.x, p.x);
    EXPECT_LE(at.x, p.x + 10);
    EXPECT_GE(at.z, p.z);
    EXPECT_LE(at.z, p.z + 10);
    EXPECT_FLOAT_EQ(at.y, p.y);
    EXPECT_NEAR(glm::dot(g->rotation(), Quat(glm::radians(Vec3(0, 45, 0)))), 1.0f, 1e-5f) << "the point's rotation";
  }
  EXPECT_GT(atFirst, 0);
  EXPECT_LT(atFirst, kRemains) << "both points are drawn";
  EXPECT_EQ(live("Remains").size(), static_cast<size_t>(kRemains));
  // Now at 4.2 s, past the delay of 3 s and the second for which the remains stay on.
  play(1.1f);
  EXPECT_EQ(live("Remains").size(), 0u) << "the remains go a second after";
}

TEST_F(CompanionsTest, TheHeroWalksThroughWhatIgnoresItButNotThroughAnythingElse) {
  struct Case {
    bool ignores;
    bool passes;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.ignores ? "ignoring" : "plain");
    Object* hero = engine.create("Walker");
    hero->setTag("Player");
    hero->setPosition({0, 0, 0});
    auto* mover = addTo<physics::CharacterMover>(hero);
    // Set before the wall gets its component, so the hero to be ignored is already known when that
    // starts.
    GlobalConditions::mainPlayer = hero->ref();
    Object* wall = engine.create("Wall");
    wall->setPosition({0, 1, 3});
    addTo<physics::BoxCollider>(wall, [](physics::BoxCollider& b) { b.size = Vec3(6, 4, 0.5f); });
    if (c.ignores) addTo<IgnorePlayerCollisionC>(wall);
    // Gives the component time to take effect before the hero reaches the wall.
    play(0.3f);
    // Thirty steps of 0.2 would carry the hero 6 units. The wall fills z from 2.75 to 3.25, so a z
    // above 3.5 is only reached by passing through it.
    for (int i = 0; i < 30; ++i) {
      mover->move({0, 0, 0.2f});
      frames(1);
    }
    EXPECT_EQ(hero->position().z > 3.5f, c.passes) << "at z " << hero->position().z;
    // Both go before the next case, or its hero would meet the old wall as well and there would be
    // two objects tagged Player.
    hero->destroy();
    wall->destroy();
    frames(1);
  }
}

// Puts a hero in the scene Town, with a gate at z 10 that leads to the point Dock in Harbour. Each
// test changes the gate or the surroundings and then calls stepIn.
class TeleporterTest : public CompanionsTest {
 protected:
  TeleporterTest() {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "Town.json") << R"({"objects": [{"name": "TownGround"}]})";
    // Dock lies away from the origin and from the gate, so a hero that was not placed by the
    // SpawnPlayerC component would show in the position.
    std::ofstream(dir / "scenes" / "Harbour.json") << R"({"objects": [
        {"name": "Dock", "position": [40, 2, -7], "rotation": [0, 180, 0]},
        {"name": "Arrival", "components": [{"type": "SpawnPlayerC"}]}]})";
    EXPECT_TRUE(engine.scenes().loadNow("Town"));
    hero = engine.create("Hero");
    hero->setTag("Player");
    sheet = addTo<StatusC>(hero);
    addTo<physics::CharacterMover>(hero);
    // Keeps the hero across the scene change; the gate and the mounts belong to Town and go with
    // it.
    engine.keepAlive(hero);
    gate = engine.create("Gate");
    gate->setPosition({0, 0, 10});
    addTo<physics::BoxCollider>(gate, [](physics::BoxCollider& b) {
      // The box reaches from z 9 to 11 while the hero starts at the origin, so the frames run here
      // do not trigger it.
      b.size = Vec3(2);
      b.isTrigger = true;
    });
    teleporter = addTo<TeleporterC>(gate, [](TeleporterC& t) {
      t.teleportToMap = "Harbour";
      t.spawnPointName = "Dock";
    });
    frames(2);
  }
  // Puts the hero straight into the gate, then runs frames for the trigger to fire and the new
  // scene to come in.
  void stepIn() {
    hero->setPosition({0, 0, 10});
    frames(3);
  }
  Object* mount(const std::string& name, bool canLeave) {
    Object* m = engine.create(name);
    m->setTag("Mount");
    if (canLeave) addTo<MountStub>(m);
    return m;
  }

  Object* hero = nullptr;
  StatusC* sheet = nullptr;
  Object* gate = nullptr;
  TeleporterC* teleporter = nullptr;
};

TEST_F(TeleporterTest, TheHeroArrivesAtTheNamedSpawnPointAndMountsAreAskedToLeave) {
  // Only the horse has the DestroySelf operation, so one mount is counted although two are tagged.
  mount("Horse", true);
  mount("Cart", false);
  MountStub::asked = 0;
  stepIn();
  EXPECT_EQ(sheet->spawnPointName, "Dock");
  EXPECT_EQ(MountStub::asked, 1);
  EXPECT_EQ(engine.scenes().currentName(), "Harbour");
  // The arrival component is part of the new scene and needs frames of its own to place the hero.
  frames(2);
  EXPECT_EQ(hero->position(), Vec3(40, 2, -7)) << "the spawn rule places the arriving hero";
  EXPECT_EQ(logged("DestroySelf"), 0) << "a mount without the operation is no error";
}

TEST_F(TeleporterTest, AMissingSceneIsLoggedAndNothingChanges) {
  MountStub::asked = 0;
  // A name with no file, no name at all, and a path that leads to the build.json beside the scenes
  // folder: that file exists but is not a scene by name, so it must be turned down too.
  for (std::string target : {"Atlantis", "", "../build"}) {
    SCOPED_TRACE(target);
    mount("Horse", true);
    teleporter->teleportToMap = target;
    stepIn();
    EXPECT_EQ(MountStub::asked, 0);
    EXPECT_EQ(engine.scenes().currentName(), "Town");
    EXPECT_NE(engine.find("TownGround"), nullptr);
    // Out of the gate again, so that the next stepIn counts as a new entry.
    hero->setPosition({0, 0, -20});
    frames(2);
  }
  // One line for each entry, although the hero stands in the gate for three frames each time.
  EXPECT_EQ(logged("staying here"), 3);
}

TEST_F(TeleporterTest, AFrozenHeroPassesOnlyWhereMountsMayEnter) {
  GlobalConditions::freezePlayer = true;
  teleporter->allowMountEnter = false;
  // Another mover stands in the gate the whole time without the Player tag, and must not set off
  // the teleport.
  Object* other = engine.create("Crate");
  other->setPosition({0, 0, 10});
  addTo<physics::CharacterMover>(other);
  stepIn();
  EXPECT_EQ(engine.scenes().currentName(), "Town");
  // Still empty, so the refusal comes before anything is written to the hero's sheet.
  EXPECT_EQ(sheet->spawnPointName, "");
  hero->setPosition({0, 0, -20});
  frames(2);
  // The hero is still frozen here; only the gate's setting has changed, so the setting alone
  // decides.
  teleporter->allowMountEnter = true;
  stepIn();
  EXPECT_EQ(engine.scenes().currentName(), "Harbour");
}

}  // namespace
}  // namespace bolt::combat::test
