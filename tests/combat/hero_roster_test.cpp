// The roster's rules that the real scene cannot show through the driver: the spawn of a hero
// into a scene without one (with the pointer lock it asks for), the twin shots and their
// markers, and the clip-speed set-up's complaint.
#include <gtest/gtest.h>

#include "combat/car_condition.h"
#include "combat/clip_setup.h"
#include "combat/playermovements.h"
#include "platform/anim/animation.h"
#include "combat/spawn_player.h"
#include "combat/transformation.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/kits/combat/orbit_camera.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/progress_service.h"
#include "platform/store/progress_store.h"
#include "tests/combat/combat_fixture.h"

namespace bolt::combat::test {
namespace {

// Each test builds a small scene in code on the fixture's engine, advances it with frames() or
// play(), and reads the outcome from the objects, the progress store or the log. The constructor
// registers the component types and writes the Hero template before a test body runs, so that
// addTo can look types up in the registry and the spawn can resolve template:Hero. addTo fills a
// component's fields through a callback handed to the object's add, and live counts the spawned
// copies by name.
class HeroRosterTest : public CombatTest {
 protected:
  HeroRosterTest() {
    kits::combat::registerCombatKitTypes();
    physics::registerPhysicsTypes();
    physics::PhysicsWorld::install(engine);
    writeTemplate("Hero", R"({"name": "Hero", "tag": "Player"})");
  }
  // The cast to C is not checked at run time, so it relies on the registry entry for C producing a
  // C. init may be left out: the wrapper tests it first, because calling an empty std::function
  // throws.
  template <class C>
  C* addTo(Object* o, const std::function<void(C&)>& init = {}) {
    return static_cast<C*>(o->add(Registry::get().of<C>(), [&](Component& c) {
      if (init) init(static_cast<C&>(c));
    }));
  }
  // Adds the name-and-removal test as 0 or 1 per object. Only roots are looked at, so a copy
  // parented under another object would not be counted.
  int live(std::string_view name) {
    int n = 0;
    for (Object* o : engine.activeScene().roots()) n += o->name() == name && !o->pendingRemoval();
    return n;
  }
};

TEST_F(HeroRosterTest, ASceneWithoutAHeroGetsOneAtTheSpawnFollowedByTheCameraWithThePointerLocked) {
  Object* cam = engine.create("Camera");
  cam->setTag("MainCamera");
  auto* orbit = addTo<kits::combat::OrbitCamera>(cam);
  Object* spot = engine.create("Spawn");
  spot->setPosition({3, 1, -4});
  auto* spawn = addTo<SpawnPlayerC>(spot, [](SpawnPlayerC& c) { c.player.path = "template:Hero"; });
  frames(1);

  Object* hero = engine.findWithTag("Player");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->position(), Vec3(3, 1, -4));
  EXPECT_EQ(orbit->target.get(), hero);
  EXPECT_EQ(spawn->mainCam.get(), cam);
  // The fallback is 0, so reading -4 shows that the spawn stored the z of its own position.
  EXPECT_FLOAT_EQ(store::progress().getFloat("PlayerZ", 0), -4.0f);
  auto* input = engine.service<input::Input>();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->pointerLocked());
  EXPECT_FALSE(input->pointerVisible());

  // The first hero is still in the scene when this second spawner starts, which is the case where
  // no new copy may appear.
  Object* again = engine.create("SpawnAgain");
  addTo<SpawnPlayerC>(again, [](SpawnPlayerC& c) { c.player.path = "template:Hero"; });
  frames(1);
  EXPECT_EQ(engine.findAllWithTag("Player").size(), 1u) << "a hero already there is placed, not copied";
}

TEST_F(HeroRosterTest, EachShotFiresFromItsOwnMarkersOnceTheyExistAndGoesAfterThreeSeconds) {
  // Each method is pressed twice, first without its two tagged markers and then with them. A
  // marker stands at x equal to its number, so the x values of the copies tell which markers
  // fired: Car_shooting must give 3 and 4.
  struct Case {
    void (Transformation::*op)();
    int first, second;
  };
  const Case cases[] = {{&Transformation::shooting, 1, 2},         {&Transformation::Car_shooting, 3, 4},
                        {&Transformation::Car_shooting_blue, 5, 6}, {&Transformation::Car_shooting_yellow, 7, 8},
                        {&Transformation::Car_shooting_fth, 9, 10}};
  auto* gun = addTo<Transformation>(engine.create("Roster"), [](Transformation& t) {
    t.Particle.path = "template:Smoke";
    t.car_particle.path = "template:Smoke";
  });
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "markers " << c.first << ", " << c.second);
    (gun->*c.op)();
    frames(1);
    // From the second case on, the markers of earlier cases are still in the scene, so zero copies
    // also shows that the method does not fall back on another pair.
    EXPECT_EQ(live("Smoke"), 0) << "pressed before its markers exist";
    for (int n : {c.first, c.second}) {
      Object* m = engine.create("Marker" + std::to_string(n));
      m->setTag("Shoot" + std::to_string(n));
      m->setPosition({static_cast<float>(n), 0, 0});
    }
    // The gun needs a frame to pick up the new tags before the second press. The ASSERT below ends
    // the test if it has not found the first one.
    frames(1);
    ASSERT_EQ(gun->marker(c.first).get(), engine.findWithTag("Shoot" + std::to_string(c.first)));
    (gun->*c.op)();
    frames(1);
    std::vector<float> xs;
    for (Object* o : engine.activeScene().roots())
      if (o->name() == "Smoke" && !o->pendingRemoval()) {
        xs.push_back(o->position().x);
        EXPECT_EQ(o->rotation(), Quat(1, 0, 0, 0)) << "no rotation, whatever the template's";
      }
    // Vector equality compares order too, so the copy from the first marker must come before the
    // second's among the roots.
    EXPECT_EQ(xs, (std::vector<float>{float(c.first), float(c.second)}));
    // The two waits bracket the lifetime: after one frame and 2.8 s both copies remain, and 0.3 s
    // more passes the 3 s mark. The next case then starts with no Smoke left over.
    play(2.8f);
    EXPECT_EQ(live("Smoke"), 2);
    play(0.3f);
    EXPECT_EQ(live("Smoke"), 0);
  }
}

TEST_F(HeroRosterTest, ClipSpeedWithoutAModelAsksForOne) {
  addTo<SetAnimationSpeedC>(engine.create("Speed"));
  frames(1);
  EXPECT_EQ(logged("Please assign the model"), 1);
}

TEST_F(HeroRosterTest, TheCarButtonShowsOnlyWhileTheHeroIsInsideTheZone) {
  Object* button = engine.create("Car_Btn");
  // Starts hidden, so that a shown button later can be put down to the zone.
  button->setActive(false);
  Object* zone = engine.create("CarZone");
  addTo<physics::BoxCollider>(zone, [](physics::BoxCollider& b) {
    b.size = Vec3(2);
    b.isTrigger = true;
  });
  addTo<Car_Condition>(zone, [&](Car_Condition& c) { c.Car_Btn = button->ref(); });
  // A visitor is a half-unit box that waits at x = 50, far from the zone's 2-unit box at the
  // origin, and enters or leaves by having its position set. Being kinematic, it is not carried
  // off by gravity or contacts.
  auto visitor = [&](const char* name, const char* tag) {
    Object* o = engine.create(name);
    o->setTag(tag);
    o->setPosition({50, 0, 0});
    addTo<physics::Rigidbody>(o, [](physics::Rigidbody& r) { r.isKinematic = true; });
    addTo<physics::BoxCollider>(o, [](physics::BoxCollider& b) { b.size = Vec3(0.5f); });
    return o;
  };
  Object* hero = visitor("Hero", "Player");
  Object* enemy = visitor("Grunt", "Enemy");
  frames(2);
  enemy->setPosition({0, 0, 0});
  frames(3);
  EXPECT_FALSE(button->activeSelf()) << "only the hero is offered the car";
  hero->setPosition({0, 0, 0});
  frames(3);
  EXPECT_TRUE(button->activeSelf());
  // The enemy leaves while the hero is still inside, so hiding the button on every exit, without
  // looking at the tag, would fail here.
  enemy->setPosition({50, 0, 0});
  frames(3);
  EXPECT_TRUE(button->activeSelf()) << "another collider leaving changes nothing";
  hero->setPosition({50, 0, 0});
  frames(3);
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(HeroRosterTest, ANewBodyIsPushedUpAndForwardOnce) {
  Object* body = engine.create("Body");
  auto* rb = addTo<physics::Rigidbody>(body, [](physics::Rigidbody& r) {
    // Gravity would alter y on each step and upset both the ratio and the comparison five frames
    // later.
    r.useGravity = false;
    r.mass = 2;
  });
  addTo<playermovements>(body, [&](playermovements& p) { p.rb = rb; });
  frames(1);
  const Vec3 once = rb->velocity;
  EXPECT_GT(once.y, 0);
  // Checks the direction of the push, not its size: mass and step length scale y and z alike, so z
  // / y stays 30 / 400 = 0.075 for a mass of 2 or any other.
  EXPECT_NEAR(once.z / once.y, 30.0f / 400.0f, 1e-4);
  frames(5);
  EXPECT_NEAR(glm::length(rb->velocity - once), 0, 1e-4) << "the push is not repeated";
}

TEST_F(HeroRosterTest, UpperBodyClipsUpToTheFirstGapMoveOnlyTheUpperBody) {
  std::filesystem::create_directories(dir / "animations");
  for (const char* clip : {"swing", "kick"})
    std::ofstream(dir / "animations" / (std::string(clip) + ".json"))
        << R"({"length": 1, "tracks": {"Upper": {"position": [[0, [0, 0, 0]], [1, [0, 1, 0]]]},)"
           R"( "Legs": {"position": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}}})";
  Object* hero = engine.create("Hero");
  Object* model = engine.create("Model", hero);
  Object* upper = engine.create("Upper", model);
  Object* legs = engine.create("Legs", model);
  auto* player = addTo<anim::Animation>(model, [](anim::Animation& a) {
    a.clips = {ClipRef{{"clip:swing"}}, ClipRef{{"clip:kick"}}};
    a.playAutomatically = false;
  });
  addTo<StatusC>(hero, [&](StatusC& st) { st.mainModel = model->ref(); });
  // No model of its own: the status sheet's stands in. "kick" comes after the gap.
  addTo<UpperBodyAnimationMixC>(hero, [&](UpperBodyAnimationMixC& m) {
    m.upperBody = upper->ref();
    m.animationFile = {ClipRef{{"clip:swing"}}, ClipRef{}, ClipRef{{"clip:kick"}}};
  });
  frames(1);
  struct Case {
    const char* clip;
    bool legsMove;
  };
  // Both clips raise Upper and Legs from y 0 to 1 in one second, so at half a second a moved part
  // is about halfway up and 0.2 tells it from a still one. swing stands before the empty entry and
  // must leave the legs alone; kick stands after it and moves both.
  for (const Case& c : {Case{"swing", false}, Case{"kick", true}}) {
    SCOPED_TRACE(c.clip);
    player->Play(c.clip);
    play(0.5f);
    EXPECT_GT(upper->localPosition().y, 0.2f);
    EXPECT_EQ(legs->localPosition().y > 0.2f, c.legsMove);
    // Without the stop and the reset to zero, the pose left by swing could pass for movement made
    // by kick.
    player->Stop();
    upper->setLocalPosition(Vec3(0));
    legs->setLocalPosition(Vec3(0));
  }
}

}  // namespace
}  // namespace bolt::combat::test
