// The projectiles, the weapon grip and the burnable car in a real physics world.
#include "combat/bullets.h"
#include "combat/fire_reaction.h"
#include "combat/weapon_handling.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/hit_volume.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat {
namespace {

using test::CombatTest;

// Builds small physics scenes from templates and plain boxes, lets them run, and checks where
// shots, effects and pick-ups end up. The constructor registers the component types, installs the
// physics world and writes the templates; tests then spawn objects, set their fields before the
// first frame and step time with `frames` or `play`. Objects that may die meanwhile are watched
// through an ObjectRef or looked up again by name. The car and grip fixtures add their own scene
// on top of this set-up.
class WeaponsTest : public CombatTest {
 protected:
  WeaponsTest() {
    // The templates name their components by string, so the types have to be known before anything
    // is spawned from them.
    physics::registerPhysicsTypes();
    kits::combat::registerCombatKitTypes();
    physics::PhysicsWorld::install(engine);
    writeTemplate("Splash", R"({"name": "Splash"})");
    // BulletShotC gets no fields here, so the bullet test checks its defaults: 20 units per second
    // and a life of about one second.
    writeTemplate("Bullet", R"({"name": "Bullet", "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.3}},
        {"type": "Rigidbody", "fields": {"useGravity": false}},
        {"type": "HitVolume", "fields": {"hitEffect": "template:Splash", "singleHit": true}},
        {"type": "BulletShotC"}]})");
    // Unlike the bullet, the swing has no Rigidbody and no singleHit. Its duration of 2 is what
    // the later wait of 2.1 s runs out.
    writeTemplate("Swing", R"({"name": "Swing", "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}},
        {"type": "HitVolume", "fields": {"hitEffect": "template:Splash"}},
        {"type": "BulletSetParentC", "fields": {"duration": 2}}]})");
  }

  Object* spawn(const std::string& name, Vec3 at, Quat turn = Quat(1, 0, 0, 0)) {
    return data::spawn(engine, TemplateRef{"template:" + name}, at, turn);
  }
  Object* box(const std::string& name, const std::string& tag, Vec3 at, Vec3 size, bool trigger = false) {
    Object* o = engine.create(name);
    o->setTag(tag);
    o->setPosition(at);
    o->add(Registry::get().of<physics::BoxCollider>(), [&](Component& c) {
      auto& b = static_cast<physics::BoxCollider&>(c);
      b.size = size;
      b.isTrigger = trigger;
    });
    return o;
  }
  static void makeKinematic(Object& o) {
    o.add(Registry::get().of<physics::Rigidbody>(),
          [](Component& c) { static_cast<physics::Rigidbody&>(c).isKinematic = true; });
  }
  // Destroys every root object with one of these names. The inner loop ends because `found` skips
  // objects already pending removal; without that check it could keep getting the same object
  // back. The closing frame lets the removals finish.
  void clear(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
      while (Object* o = found(name)) o->destroy();
    frames(1);
  }
  // Searches root objects only, so an effect that has been parented to its shooter is not found
  // this way.
  Object* found(std::string_view name) {
    for (Object* o : engine.activeScene().roots())
      if (o->name() == name && !o->pendingRemoval()) return o;
    return nullptr;
  }
};

TEST_F(WeaponsTest, ABulletFliesAlongItsOwnForwardUntilItsTimeOrAWall) {
  struct Case {
    const char* what;
    bool wall;
    float seconds;
    bool alive;
    int splashes;
  };
  // At 20 units per second the bullet covers 10 units in 0.5 s. The wall is centred at 8.5 and 1
  // thick, so its near face is at 8 and the bullet meets it after about 0.4 s, well inside the
  // third case's time.
  const Case cases[] = {
      {"in open air, half way", false, 0.5f, true, 0},
      {"in open air, time up", false, 1.04f, false, 0},
      {"into a wall 8 units ahead", true, 0.5f, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* wall = c.wall ? box("Wall", "Wall", Vec3(8.5f, 0, 0), Vec3(1, 4, 4)) : nullptr;
    // Turned to face +x: "forward" is the bullet's own.
    Object* bullet = spawn("Bullet", Vec3(0), eulerDegrees(Vec3(0, 90, 0)));
    ASSERT_NE(bullet, nullptr);
    // The bullet may be destroyed during `play`, so from here on it is reached only through the
    // reference, which then gives null.
    const ObjectRef ref = bullet->ref();
    play(c.seconds);
    EXPECT_EQ(ref.get() != nullptr, c.alive);
    EXPECT_EQ(count("Splash"), c.splashes);
    if (c.alive) {
      EXPECT_NEAR(ref.get()->position().x, 20 * c.seconds, 0.3f);
      EXPECT_NEAR(ref.get()->position().z, 0, 1e-3f);
    }
    if (c.splashes) {
      EXPECT_NEAR(found("Splash")->position().x, 8, 0.5f) << "where the bullet met the wall";
    }
    clear({"Bullet", "Splash"});
    if (wall) wall->destroy();
    // Lets the wall's removal finish, so that it cannot stop the next case's bullet.
    frames(1);
  }
}

TEST_F(WeaponsTest, AnUnturnedShotThatAimsWithItsShooterFliesTheShootersWay) {
  // Stands 20 units behind the origin, clear of both flight paths: the bullet leaves along +z or
  // +x.
  Object* shooter = box("Hero", "Player", Vec3(0, 0, -20), Vec3(1));
  shooter->setRotation(eulerDegrees(Vec3(0, 90, 0)));  // facing +x
  for (bool aims : {false, true}) {
    SCOPED_TRACE(aims ? "aiming with its shooter" : "as placed");
    Object* bullet = spawn("Bullet", Vec3(0));  // placed with no rotation, as the moves place it
    bullet->get<BulletShotC>()->aimWithShooter = aims;
    // Both fields are set after spawning but before any frame runs, so they are in place when the
    // bullet starts to fly.
    bullet->get<kits::combat::HitVolume>()->shooter = shooter->ref();
    const ObjectRef ref = bullet->ref();
    play(0.5f);
    ASSERT_NE(ref.get(), nullptr);
    const Vec3 at = ref.get()->position();
    // Half a second at 20 units per second is 10 units: along the shooter's +x when aiming, along
    // the unturned +z otherwise.
    EXPECT_NEAR(at.x, aims ? 10 : 0, 0.3f);
    EXPECT_NEAR(at.z, aims ? 0 : 10, 0.3f);
    clear({"Bullet"});
  }
}

TEST_F(WeaponsTest, AnAttachedEffectRidesAtItsShootersDepthAndOnlyAPenetratingOnePassesWalls) {
  Object* shooter = box("Hero", "Player", Vec3(0, 0, 5), Vec3(1));
  makeKinematic(*shooter);
  box("Wall", "Wall", Vec3(3, 1, 5), Vec3(1, 2, 1));
  for (bool penetrate : {false, true}) {
    SCOPED_TRACE(penetrate ? "penetrating" : "stopped by walls");
    // Spawned at z 0, clear of the wall, which spans z 4.5 to 5.5. Only the move to the shooter's
    // z of 5 puts the swing inside the wall, so the splash also depends on that move.
    Object* swing = spawn("Swing", Vec3(3, 1, 0));
    swing->get<BulletSetParentC>()->penetrate = penetrate;
    swing->get<kits::combat::HitVolume>()->shooter = shooter->ref();
    const ObjectRef ref = swing->ref();
    // Runs the start hooks without a whole frame, so the parent and position can be checked before
    // the wall has a chance to end the non-penetrating swing.
    engine.runStarts();
    EXPECT_EQ(ref.get()->parent(), shooter);
    EXPECT_NEAR(ref.get()->position().z, 5, 1e-4f) << "the shooter's z, not its own";
    EXPECT_NEAR(ref.get()->position().x, 3, 1e-4f);
    frames(4);
    EXPECT_EQ(ref.get() != nullptr, penetrate);
    EXPECT_EQ(count("Splash"), penetrate ? 0 : 1);
    play(2.1f);
    EXPECT_EQ(ref.get(), nullptr) << "gone when its time is up";
    clear({"Splash"});
  }
}

TEST_F(WeaponsTest, TheChildOfASpreadHitsAsHardAsItsMasterForTheSameSide) {
  Object* master = engine.create("Master");
  auto* theirs = master->add<kits::combat::HitVolume>();
  theirs->totalDamage = 77;
  theirs->shooterTag = "Enemy";
  Object* child = engine.create("Pellet");
  auto* mine = child->add<kits::combat::HitVolume>();
  // The child is given nothing but its master. The damage and the tag must both be copied over
  // during the single frame that follows.
  child->add<BulletChildGetDamageC>()->master = master->ref();
  frames(1);
  EXPECT_EQ(mine->totalDamage, 77);
  EXPECT_EQ(mine->shooterTag, "Enemy");
}

TEST_F(WeaponsTest, AShellKeepsAcceleratingAlongItsGunsCurrentAim) {
  Object* gun = engine.create("Gun");
  // The shell is never handed a reference to its gun; in this scene the tag is the only thing that
  // marks the gun out.
  gun->setTag("tank_direction_car");
  gun->setRotation(eulerDegrees(Vec3(0, 90, 0)));
  Object* shell = engine.create("Shell");
  shell->add(Registry::get().of<physics::SphereCollider>());
  auto* body = static_cast<physics::Rigidbody*>(shell->add(Registry::get().of<physics::Rigidbody>(), [](Component& c) {
    static_cast<physics::Rigidbody&>(c).useGravity = false;
  }));
  shell->add<Car_direction>();
  play(0.5f);
  const float early = body->velocity.x;
  EXPECT_GT(early, 0);
  EXPECT_NEAR(body->velocity.z, 0, 1e-3f);
  EXPECT_NEAR(toEulerDegrees(shell->rotation()).y, 90, 0.1f);
  play(0.5f);
  // A steady push would double the speed between 0.5 s and 1 s, while a single push at the start
  // would leave it unchanged. The factor 1.5 separates the two with some margin.
  EXPECT_GT(body->velocity.x, early * 1.5f) << "the push comes every frame";
}

// A solid car with a larger trigger box as its child, which carries the reaction. Moving an object
// from far away into that box is what sets the reaction off, and the object's tag decides the
// outcome.
class BurnableCarTest : public WeaponsTest {
 protected:
  BurnableCarTest() {
    car = box("Car", "", Vec3(4, 0.4f, 0), Vec3(2, 1, 4));
    spot = engine.create("FireSpot", car);
    spot->add(Registry::get().of<physics::BoxCollider>(), [](Component& c) {
      auto& b = static_cast<physics::BoxCollider&>(c);
      b.size = Vec3(3, 2, 5);
      b.isTrigger = true;
    });
    reaction = spot->add<Fire_Reaction>();
    reaction->spawnCar.path = "template:Wreck";
    reaction->blastparticle.path = "template:Smoke";
    reaction->Coins.path = "template:Coin";
    frames(1);
  }
  Object* toucher(const std::string& tag) {
    // Starts at x -6, outside the trigger that spans x 2.5 to 5.5, and spends two frames there, so
    // that the later move counts as entering it.
    Object* o = box("Toucher", tag, Vec3(-6, 1, 0), Vec3(0.5f), true);
    makeKinematic(*o);
    frames(2);
    o->setPosition(Vec3(4, 1, 0));
    frames(3);
    return o;
  }
  Object* car = nullptr;
  Object* spot = nullptr;
  Fire_Reaction* reaction = nullptr;
};

TEST_F(BurnableCarTest, TheHerosAttackColliderLeavesAWreckForThreeSecondsABlastAndCoinsAtFixedHeights) {
  toucher("E_Plane");
  EXPECT_FALSE(car->activeSelf());
  ASSERT_NE(found("Wreck"), nullptr);
  EXPECT_NEAR(glm::length(found("Wreck")->position() - Vec3(4, 0.4f, 0)), 0, 1e-4f);
  ASSERT_NE(found("Smoke"), nullptr);
  // The car stands at y 0.4, so 2.5 and 1.5 are fixed world heights and not offsets from the car;
  // x still follows the car.
  EXPECT_NEAR(found("Smoke")->position().y, 2.5f, 1e-4f);
  ASSERT_NE(found("Coin"), nullptr);
  EXPECT_NEAR(found("Coin")->position().y, 1.5f, 1e-4f);
  EXPECT_NEAR(found("Coin")->position().x, 4, 1e-4f);
  // A burning touch is not counted; only touches by other tags raise this number.
  EXPECT_EQ(reaction->firehitCount, 0);
  play(2.8f);
  EXPECT_NE(found("Wreck"), nullptr);
  // With the earlier 2.8 s this makes 3.2 s, so the two checks bracket the wreck's 3 s.
  play(0.4f);
  EXPECT_EQ(found("Wreck"), nullptr);
  EXPECT_EQ(found("Smoke"), nullptr);
  EXPECT_NE(found("Coin"), nullptr) << "the coins stay for the taking";
}

TEST_F(BurnableCarTest, AnythingElseOnlyCountsItsTouch) {
  toucher("Player");
  EXPECT_TRUE(car->activeSelf());
  EXPECT_EQ(reaction->firehitCount, 1);
  EXPECT_EQ(found("Wreck"), nullptr);
}

TEST_F(BurnableCarTest, AFireSpotWithoutAParentBurnsOnce) {
  // With no parent there is no car to hide. The flame leaves and enters a second time, and the
  // counts of one show that the second entry spawned nothing more.
  spot->setParent(nullptr);
  frames(1);
  Object* flame = toucher("E_Plane");
  flame->setPosition(Vec3(-6, 1, 0));
  frames(3);
  flame->setPosition(Vec3(4, 1, 0));
  frames(3);
  EXPECT_EQ(count("Wreck"), 1);
  EXPECT_EQ(count("Coin"), 1);
}

// Places the hero at x -10 with a trigger grip as its child, a tagged weapon at x 0 and an
// untagged trigger at x 10. Tests walk the hero between these spots, and the grip turns the
// touches into the state of the Pick button and the held weapon.
class WeaponGripTest : public WeaponsTest {
 protected:
  WeaponGripTest() {
    writeTemplate("Taken", R"({"name": "Taken"})");
    hero = engine.create("Hero");
    hero->setTag("Player");
    hero->setPosition(Vec3(-10, 0, 0));
    makeKinematic(*hero);
    hero->add(Registry::get().of<physics::SphereCollider>());
    Object* grip = engine.create("Grip", hero);
    grip->add(Registry::get().of<physics::SphereCollider>(), [](Component& c) {
      static_cast<physics::SphereCollider&>(c).isTrigger = true;
    });
    pick = engine.create("Pick");
    pick->setActive(false);
    handling = grip->add<Weapon_handling>();
    // All three objects share a name and start active, so the fields alone tell them apart, and a
    // hidden weapon shows that the handling component hid it.
    for (auto field : {&Weapon_handling::Weapon1, &Weapon_handling::Weapon2, &Weapon_handling::Weapon3})
      handling->*field = engine.create("Weapon", hero)->ref();
    handling->Pick = pick->ref();
    handling->Instenatiate2.path = "template:Taken";
    Object* depot = engine.create("Depot");
    depot->setPosition(Vec3(0, 0, 20));
    weaponPickup = box("Axe", "Weapon", Vec3(0, 0, -20), Vec3(1), true);
    // Passing false keeps the local position, so the axe ends up at the world origin: -20 plus the
    // depot's 20. That is where `walkTo(0)` meets it, and it keeps the local and world positions
    // different for the checks.
    weaponPickup->setParent(depot, false);
    weaponPickup->add<Weapon_Number>()->Number = 2;
    box("Puddle", "", Vec3(10, 0, 0), Vec3(1), true);
    frames(2);
  }
  void walkTo(float x) {
    // The hero jumps straight to the spot, without touching anything in between; the frames then
    // let physics report what it left and entered.
    hero->setPosition(Vec3(x, 0, 0));
    frames(3);
  }
  bool held(int k) { return (k == 1 ? handling->Weapon1 : k == 2 ? handling->Weapon2 : handling->Weapon3).get()->activeSelf(); }

  Object* hero = nullptr;
  Object* pick = nullptr;
  Object* weaponPickup = nullptr;
  Weapon_handling* handling = nullptr;
};

TEST_F(WeaponGripTest, TouchingAWeaponOffersItAndPickingPutsItInHandWhereTheOthersWere) {
  EXPECT_FALSE(held(1) || held(2) || held(3)) << "hidden until picked";
  handling->pick();
  EXPECT_FALSE(handling->holdWeapon) << "nothing touched yet: nothing to pick";
  walkTo(0);
  EXPECT_TRUE(pick->activeSelf());
  EXPECT_EQ(handling->WeaponNumber, 2);
  EXPECT_EQ(handling->WeaponPosition, Vec3(0, 0, -20)) << "the pick-up's local position";
  handling->pick();
  EXPECT_TRUE(handling->holdWeapon);
  EXPECT_FALSE(held(1));
  EXPECT_TRUE(held(2));
  EXPECT_FALSE(held(3));
  EXPECT_FALSE(weaponPickup->activeSelf());
  ASSERT_NE(found("Taken"), nullptr);
  EXPECT_EQ(found("Taken")->position(), Vec3(0, 0, -20));
  frames(2);
  EXPECT_FALSE(pick->activeSelf()) << "the pick-up is gone from under the hero";
}

TEST_F(WeaponGripTest, LeavingAnyTriggerHidesThePickButton) {
  for (float x : {0.0f, 10.0f}) {
    SCOPED_TRACE(x == 0 ? "a weapon" : "a plain trigger");
    walkTo(x);
    // Switched on by hand so that both cases start with the button showing, whatever the touch
    // itself did to it.
    pick->setActive(true);
    walkTo(-10);
    EXPECT_FALSE(pick->activeSelf());
  }
}

}  // namespace
}  // namespace bolt::combat
