// Patrols on a real navmesh, the turbine, the building, the kill zone, the skill pick-ups and
// the bobbing prop, against a real Bullet world.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "base/level_counters.h"
#include "combat/register_combat.h"
#include "combat/status.h"
#include "platform/kits/combat/player_controller.h"
#include "platform/kits/combat/register_combat_kit.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/register_nav.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/register_render.h"
#include "tests/world/world_fixture.h"
#include "base/car_slots.h"
#include "base/progress_keys.h"
#include "platform/anim/animator.h"
#include "world/bumblebe.h"
#include "world/building_glow.h"
#include "world/closest_enemy.h"
#include "world/target_player.h"
#include "world/enemy_trig.h"
#include "world/motion_components.h"
#include "world/patrol.h"
#include "world/skill_pickups.h"
#include "world/turbine.h"

namespace bolt::world::test {
namespace {

constexpr float kStep = 0.02f;  // one fixed step per frame
// Has to be greater than both kWolffSkillIndex and kCrowSkillIndex: hero() fills exactly this many
// slots, and the pick-up test looks only for Skill0 to Skill7.
constexpr int kSkillCount = 8;

class PropsTest : public WorldTest {
 protected:
  // Types are registered and template files written before a test body runs, because the tests
  // look components up in the registry and refer to templates by address. Each template holds one
  // object with the template's own name, which lets root() tell what was spawned.
  PropsTest() {
    nav::registerNavTypes();
    render::registerRenderTypes();
    kits::combat::registerCombatKitTypes();
    combat::registerCombatTypes();
    nav::NavWorld::install(engine);
    std::ofstream(dir / "templates" / "Blast.json") << R"({"objects": [{"name": "Blast"}]})";
    for (int i = 0; i < kSkillCount; ++i)
      std::ofstream(dir / "templates" / ("Skill" + std::to_string(i) + ".json"))
          << R"({"objects": [{"name": "Skill)" << i << R"("}]})";
  }
  // The floor box is one unit thick and centred at y = -0.5, so its top lies at y = 0, the height
  // of the waypoints. It reaches 30 units from the origin along x and z. The NavSurface goes on
  // the parent once the floor is in place beneath it.
  void ground() {
    Object* level = engine.create("Level");
    Object* floor = engine.create("Floor", level);
    floor->setPosition({0, -0.5f, 0});
    floor->add<physics::BoxCollider>()->size = {60, 1, 60};
    level->add<nav::NavSurface>();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kStep);
  }
  // Looks at root objects only and passes over those already marked for removal, so an effect that
  // has been destroyed reads as gone. Returns null when no root matches.
  Object* root(std::string_view name) {
    for (Object* r : engine.activeScene().roots())
      if (r->name() == name && !r->pendingRemoval()) return r;
    return nullptr;
  }
  /// A hero whose skill i spawns "Skill<i>", on a mover so trigger volumes notice it.
  Object* hero(Vec3 at) {
    Object* o = walker("Hero", "Player", at);
    o->add(Registry::get().of<kits::combat::PlayerController>(), [](Component& c) {
      auto& pc = static_cast<kits::combat::PlayerController&>(c);
      // Slots are appended in order, so the slot index equals the number in the template name:
      // firing skill 3 leaves a root called Skill3.
      for (int i = 0; i < kSkillCount; ++i) {
        kits::combat::SkillSlot s;
        s.name = "Skill" + std::to_string(i);
        s.spawn = TemplateRef{{"template:Skill" + std::to_string(i)}};
        pc.skills.push_back(s);
      }
    });
    return o;
  }
};

TEST_F(PropsTest, ASequencedPatrolVisitsEachWaypointOnceAndHaltsForGoodAtTheLastWithItsRotorStill) {
  ground();
  const Vec3 points[] = {{-8, 0, 0}, {0, 0, 8}, {8, 0, 0}};
  Object* truck = engine.create("Truck");
  // Starts 4 units from the first waypoint, outside the stopping distance of 1, so even the first
  // arrival has to be driven.
  truck->setPosition({-8, 0, -4});
  truck->add<nav::NavAgent>();
  auto* patrol = truck->add<Patrolligpoints>();
  for (int i = 0; i < 3; ++i) {
    Object* p = engine.create("W" + std::to_string(i));
    p->setPosition(points[i]);
    patrol->waypoints.push_back(p->ref());
  }
  patrol->sequenced = true;
  patrol->speed = 6;
  patrol->StoppingDistance = 1;
  Object* rotor = engine.create("Rotor", truck);
  auto* spin = rotor->add<vRotateObject>();

  std::vector<int> indices;
  std::vector<Vec3> reachedAt;
  // 1500 steps of 0.02 s give the truck 30 s. The index is compared around every single step, so
  // the recorded position is the one at which the patrol moved on.
  for (int i = 0; i < 1500; ++i) {
    const int before = patrol->number;
    steps(1);
    if (patrol->number != before) {
      indices.push_back(patrol->number);
      reachedAt.push_back(truck->position());
    }
  }
  // The index moves on at arrival: 1 after the first waypoint, 2 after the second, and back to 0
  // after the last. A patrol that carried on round the loop would add a fourth entry.
  ASSERT_EQ(indices, (std::vector<int>{1, 2, 0}));
  for (int i = 0; i < 3; ++i) EXPECT_LT(length(reachedAt[static_cast<size_t>(i)] - points[i]), 1.0f) << "waypoint " << i;
  // The agent's own speed is never set in this test, so a value of 6 shows that the patrol passes
  // its speed on.
  EXPECT_FLOAT_EQ(truck->get<nav::NavAgent>()->speed, 6);
  EXPECT_FALSE(spin->enabled());
  const Quat rotorTurn = rotor->localRotation();
  const Vec3 haltedAt = truck->position();
  // Another 4 s. At speed 6 a resumed patrol could cover up to 24 units, far beyond the 0.05
  // allowed.
  steps(200);
  EXPECT_LT(length(truck->position() - haltedAt), 0.05f) << "nothing resumes the halted patrol";
  EXPECT_LT(length(truck->position() - points[2]), 1.0f);
  EXPECT_EQ(patrol->number, 0);
  EXPECT_EQ(rotor->localRotation(), rotorTurn);
}

TEST_F(PropsTest, ARandomPatrolWithOneWaypointStaysAtIt) {
  ground();
  Object* guard = engine.create("Guard");
  guard->setPosition({4, 0, 4});
  guard->add<nav::NavAgent>()->speed = 5;
  auto* patrol = guard->add<Patrolligpoints>();
  Object* p = engine.create("Post");
  p->setPosition({-4, 0, -4});
  patrol->waypoints.push_back(p->ref());
  patrol->StoppingDistance = 1;
  patrol->speed = 5;
  // The post is about 11.3 units away, a little over 2 s at speed 5. The rest of the 8 s is spent
  // at the post, where the patrol has only the same waypoint to choose again.
  steps(400);
  EXPECT_EQ(patrol->number, 0);
  EXPECT_LT(length(guard->position() - p->position()), 1.5f);
}

/// A turbine at the origin facing +z, with its lever, motor and fan as children.
struct TurbineRig {
  Turbine* turbine;
  Object* lever;
  render::ParticleSystem* wind;
  physics::HingeJoint* hinge;
};

TEST_F(PropsTest, TheLeverSwitchesTheTurbineOffAbove70AndOnBelow10AndKeepsItsStateBetween) {
  struct Case {
    bool activeBefore;
    float angle;
    bool activeAfter;
  };
  // Both limits are strict. At exactly 70 and exactly 10 each starting state is kept, while 70.1
  // switches off and 9.9 switches on. The two states at one angle are needed to tell "kept" from
  // "set".
  const Case cases[] = {{true, 70.0f, true},  {false, 70.0f, false}, {true, 70.1f, false}, {true, 200.0f, false},
                        {false, 10.0f, false}, {true, 10.0f, true},   {false, 9.9f, true},   {false, 0.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("lever at " + std::to_string(c.angle) + ", active before " + std::to_string(c.activeBefore));
    Object* t = engine.create("Turbine");
    Object* lever = engine.create("FanSwitch", t);
    auto* leverMesh = lever->add<render::MeshRenderer>();
    Object* motor = engine.create("Motor", t);
    auto* wind = motor->add<render::ParticleSystem>();
    // With automatic playing off, isPlaying can only become true through the turbine.
    wind->playOnAwake = false;
    Object* fan = engine.create("Fan", t);
    auto* hinge = fan->add<physics::HingeJoint>();
    auto* turbine = t->add<Turbine>();
    turbine->active = c.activeBefore;
    lever->setLocalRotation(eulerDegrees({0, c.angle, 0}));
    // One step is enough for the lever to change the state. The motor and the wind are checked
    // only after the second step.
    steps(1);
    EXPECT_EQ(turbine->active, c.activeAfter);
    steps(1);  // the fan and the wind follow the state on the next frame
    EXPECT_EQ(hinge->useMotor, c.activeAfter);
    EXPECT_EQ(wind->isPlaying, c.activeAfter);
    // The lever is painted only outside the band from 10 to 70 degrees. Inside it the colour stays
    // white, even when the turbine is running.
    const bool painted = c.angle > 70.0f || c.angle < 10.0f;
    const Color expected = !painted ? Color(1, 1, 1, 1) : c.activeAfter ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
    EXPECT_EQ(leverMesh->getColor("_Color"), expected);
    if (painted) {
      EXPECT_EQ(leverMesh->getColor("_EmissionColor"), c.activeAfter ? Color(0, 0.5f, 0, 1) : Color(0.5f, 0, 0, 1));
    }
    t->destroy();
    steps(1);
  }
}

TEST_F(PropsTest, AnActiveTurbinePushesABodyAlongItsForwardBy400OverTheDistanceEachStep) {
  struct Case {
    float distance;
    bool active;
    float force;
  };
  for (const Case& c : {Case{2.0f, true, 200.0f}, Case{0.5f, true, 800.0f}, Case{4.0f, true, 100.0f}, Case{2.0f, false, 0.0f}}) {
    SCOPED_TRACE("at " + std::to_string(c.distance) + (c.active ? " active" : " idle"));
    Object* t = engine.create("Turbine");
    t->setPosition({0, 5, 0});
    auto* volume = t->add<physics::BoxCollider>();
    // The cube reaches 6 units from its centre, so the farthest crate, at 4, is still inside the
    // trigger.
    volume->size = Vec3(12);
    volume->isTrigger = true;
    auto* turbine = t->add<Turbine>();
    turbine->active = c.active;  // no lever: the state stays as set
    Object* crate = engine.create("Crate");
    crate->setPosition({0, 5, c.distance});
    crate->add<physics::SphereCollider>()->radius = 0.2f;
    auto* body = crate->add<physics::Rigidbody>();
    body->mass = 1000;  // heavy, so it barely moves while it is measured
    body->useGravity = false;
    // The push changes the velocity by very little, and a sleeping body would stop being
    // simulated, so sleep is ruled out.
    body->canSleep = false;
    steps(3);  // the enter, then stays
    const Vec3 before = body->velocity;
    steps(1);
    // Recovers the force from the change in velocity. At distance 2 the push is 400 / 2 = 200,
    // which adds 0.004 to the speed of a mass of 1000 in one 0.02 s step; 0.004 * 1000 / 0.02
    // gives 200 again.
    const Vec3 pushed = (body->velocity - before) * body->mass / kStep;
    // One per cent of the force, plus a constant so that the idle case, with an expected force of
    // 0, still has some tolerance.
    EXPECT_NEAR(pushed.z, c.force, c.force * 0.01f + 0.01f);
    EXPECT_NEAR(pushed.x, 0, 0.01f);
    EXPECT_NEAR(pushed.y, 0, 0.01f);
    t->destroy();
    crate->destroy();
    steps(1);
  }
}

TEST_F(PropsTest, The30thBlowBlastsTheBuildingBlackFor3SecondsAndThe31stStartsANewCount) {
  Object* b = engine.create("Building");
  b->setPosition({0, 6, 0});
  auto* volume = b->add<physics::BoxCollider>();
  volume->size = Vec3(4);
  volume->isTrigger = true;
  Object* wing = engine.create("Wing", b);
  // Two different materials, so that the later checks cover every slot of the renderer and the
  // order in which the slots are restored.
  const std::vector<MaterialRef> own = {MaterialRef{{"material:brick"}}, MaterialRef{{"material:glass"}}};
  wing->add<render::MeshRenderer>()->materials = own;
  auto* building = b->add<building_glow>();
  building->Blast_particles = TemplateRef{{"template:Blast"}};
  building->blackMaterial = MaterialRef{{"material:black"}};
  building->buidling_down = 5;
  // Each blow is a new object created inside the volume, so each one produces its own entry. The
  // ObjectRef is taken beforehand because the raw pointer must not be used once the building has
  // removed the swing.
  auto blow = [&] {
    Object* swing = walker("Swing", "E_Plane", {0, 6, 0});
    const ObjectRef ref = swing->ref();
    steps(1);
    EXPECT_EQ(ref.get(), nullptr) << "a free attack collider is taken";
  };
  for (int i = 1; i <= 29; ++i) blow();
  EXPECT_EQ(building->count, 29);
  EXPECT_EQ(root("Blast"), nullptr);
  blow();
  // The blow that sets off the blast also clears the count, so the next hit is number 1 of a new
  // series.
  EXPECT_EQ(building->count, 0);
  Object* blast = root("Blast");
  ASSERT_NE(blast, nullptr);
  // The blast appears buidling_down below the building, 6 - 5 = 1, and with no rotation.
  EXPECT_EQ(blast->position(), Vec3(0, 1, 0));
  EXPECT_EQ(blast->rotation(), Quat(1, 0, 0, 0));
  const std::vector<MaterialRef> black(2, building->blackMaterial);
  EXPECT_EQ(wing->get<render::MeshRenderer>()->materials, black);

  // The hero's own swing is a part of the hero: it is switched off, not taken.
  Object* heroBody = walker("HeroBody", "Player", {0, 6, 0});
  Object* strike = engine.create("Strike", heroBody);
  strike->setTag("E_Plane");
  auto* strikeBox = strike->add<physics::BoxCollider>();
  strikeBox->isTrigger = true;
  steps(1);
  // The building is still black at this point, yet the hit counts: the new series does not wait
  // for the materials to come back.
  EXPECT_EQ(building->count, 1);
  EXPECT_FALSE(strike->activeSelf());
  EXPECT_FALSE(strike->pendingRemoval());
  heroBody->destroy();
  // About 1.52 s after the blast, counting the strike's step: the effect has ended but the wing is
  // still black. The next 1.6 s bring the total to about 3.12 s, past the 3 s after which the
  // wing's own materials return.
  play(1.5f);
  EXPECT_EQ(root("Blast"), nullptr) << "the blast effect lasts 1.5 s";
  EXPECT_EQ(wing->get<render::MeshRenderer>()->materials, black);
  play(1.6f);
  EXPECT_EQ(wing->get<render::MeshRenderer>()->materials, own);

  // One rocket is enough, whatever the count.
  Object* rocket = walker("Rocket", "missile", {0, 6, 0});
  const ObjectRef rocketRef = rocket->ref();
  steps(1);
  EXPECT_EQ(rocketRef.get(), nullptr);
  // The count stood at 1 after the hero's strike, so 0 shows that the rocket set off the whole
  // blast, reset included, and did not add one blow.
  EXPECT_EQ(building->count, 0);
  EXPECT_EQ(wing->get<render::MeshRenderer>()->materials, black);
}

TEST_F(PropsTest, TheKillZoneCountsAnEnemyOnceEvenWhenTwoZonesCatchItInTheSameStep) {
  base::LevelCounters::NOK = 0;
  pickup<enemy_trig>("ZoneA", {0, 1, 0});
  pickup<enemy_trig>("ZoneB", {0.5f, 1, 0});
  Object* bystander = walker("Bystander", "Player", {0.2f, 1, 0});
  // The bystander has health too, so it is spared because of its tag and not for lack of a
  // StatusC.
  bystander->add<combat::StatusC>();
  Object* enemy = walker("Robber", "Enemy");
  enemy->add<combat::StatusC>();
  const ObjectRef ref = enemy->ref();
  // The enemy spends a step at its starting place before it is moved, so that it enters both zones
  // in the same later step.
  steps(1);
  // x = 0.2 lies between the zone centres at 0 and 0.5. Were each zone to count the enemy for
  // itself, NOK would end at 2.
  enemy->setPosition({0.2f, 1, 0});
  steps(2);
  EXPECT_EQ(base::LevelCounters::NOK, 1);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(bystander->pendingRemoval());
  EXPECT_EQ(bystander->get<combat::StatusC>()->health, 100);
}

TEST_F(PropsTest, CreaturePickUpsFireTheirSkillForTheHeroAndGo) {
  struct Case {
    std::string pickup;
    int skill;  // -1: fires nothing
  };
  for (const Case& c : {Case{"wolff", kWolffSkillIndex}, Case{"crow", kCrowSkillIndex}, Case{"wolf", -1}}) {
    SCOPED_TRACE(c.pickup);
    Object* button = engine.create("Wolf_btn");
    button->setActive(false);
    Object* p = engine.create("Pickup");
    p->setPosition({10, 1, 10});
    auto* box = p->add<physics::BoxCollider>();
    box->size = Vec3(2);
    box->isTrigger = true;
    // Created by its registered name, so one loop serves all three types. The cast on the next
    // line succeeds only for wolf, the one that has a button to reveal.
    Component* pickup = p->add(*Registry::get().find(c.pickup));
    if (auto* w = dynamic_cast<wolf*>(pickup)) w->Wolf_btn = button->ref();
    const ObjectRef taken = p->ref();
    // Stands at the very spot the hero will use, so the tag is what decides between them.
    Object* bystander = walker("Bystander", "Enemy", {10, 1, 10});
    steps(2);
    EXPECT_NE(taken.get(), nullptr) << "only the hero takes it";
    Object* h = hero({10, 1, 10});
    steps(2);
    EXPECT_EQ(taken.get(), nullptr);
    // Every slot is checked, so a wrong or an additional skill shows up as well as an absent one.
    // For wolf the index is -1, which equals no i, so no skill may appear at all.
    for (int i = 0; i < kSkillCount; ++i)
      EXPECT_EQ(root("Skill" + std::to_string(i)) != nullptr, i == c.skill) << "skill index " << i;
    EXPECT_EQ(button->activeSelf(), c.pickup == "wolf");
    // Spawned skills are roots as well. Clearing every root keeps a skill fired in one case from
    // being found in the next.
    for (Object* o : engine.activeScene().roots()) o->destroy();
    steps(1);
    (void)h;
    (void)bystander;
  }
}

TEST_F(PropsTest, ABobbingPropTurnsBackEveryDuration) {
  for (const float duration : {1.0f, 0.5f}) {
    SCOPED_TRACE("duration " + std::to_string(duration));
    Object* o = engine.create("Buoy");
    auto* bob = o->add<UpDownObjectC>();
    bob->duration = duration;
    const double began = engine.time().time;
    std::vector<double> turns;
    float lastY = 0;
    float highest = 0;
    int lastSign = 1;
    // 3.2 legs leave room for three turns but not a fourth: with a duration of 1 they come shortly
    // after 1, 2 and 3 s.
    for (int i = 0; i < static_cast<int>(3.2f * duration / kFrame); ++i) {
      engine.frame(kFrame);
      const float y = o->position().y;
      // An unchanged height counts as rising, so a frame without movement at the start of the
      // climb is not taken for a turn.
      const int sign = y >= lastY ? 1 : -1;
      if (i > 0 && sign != lastSign) turns.push_back(engine.time().time - began);
      lastSign = sign;
      lastY = y;
      highest = std::max(highest, y);
    }
    ASSERT_EQ(turns.size(), 3u);
    // Each leg takes `duration`, give or take the frames that count and turn it round.
    double previous = 0;
    for (size_t k = 0; k < turns.size(); ++k) {
      // A leg may run over by a few frames but may never be cut short, so the lower bound has no
      // tolerance.
      EXPECT_GE(turns[k] - previous, duration) << "turn " << k;
      EXPECT_LE(turns[k] - previous, duration + 3.5 * kFrame) << "turn " << k;
      previous = turns[k];
    }
    // One leg up at 5 units per second reaches 5 for a duration of 1 and 2.5 for 0.5. The
    // tolerance is the distance covered in three frames.
    EXPECT_NEAR(highest, 5 * duration, 5 * 3 * kFrame) << "up at 5 units per second for one leg";
    o->destroy();
    engine.frame(kFrame);
  }
}

TEST_F(PropsTest, TheFollowerTakesTheCameraOfWhatTheHeroDrivesAndFallsBackToTheRobotCamera) {
  struct Case {
    int transformation;  // Transformation.vehicleNumber
    int blueSlot;        // Pick_Car_Blue.vehicleNumber (its own car is number 2)
    bool vehicleCamera;  // whether an object tagged VehicleCamera exists
    const char* follows;
  };
  // The two numbers are separate statics. Blue slot 2 selects the tagged vehicle camera, or the
  // robot camera if no such object exists, and transformation 2 selects the jet. The value 1 in
  // either of them leads back to the robot.
  const Case cases[] = {{0, 0, true, "Robot"},   {0, 2, true, "Vehicle"}, {0, 2, false, "Robot"},
                        {0, 1, true, "Robot"},   {2, 0, true, "Jet"},     {1, 0, true, "Robot"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("expects ") + c.follows);
    // Both statics outlive the objects of a case, so every case sets both. They are put back to 0
    // after the loop so that later tests do not inherit the last row.
    base::TransformationShared::vehicleNumber = c.transformation;
    base::Pick_Car_BlueSlot::vehicleNumber = c.blueSlot;
    Object* robot = engine.create("Robot");
    robot->setPosition({1, 2, 3});
    Object* jet = engine.create("Jet");
    jet->setPosition({4, 5, 6});
    if (c.vehicleCamera) {
      Object* v = engine.create("Vehicle");
      v->setTag("VehicleCamera");
      v->setPosition({7, 8, 9});
    }
    Object* eye = engine.create("Eye");
    auto* follower = eye->add<target_player>();
    follower->RobotCamera = robot->ref();
    follower->JetCamera = jet->ref();
    steps(1);
    // Each camera stands at a different place, so an equal position identifies the one being
    // followed.
    EXPECT_EQ(eye->position(), engine.find(c.follows)->position());
    for (Object* o : engine.activeScene().roots()) o->destroy();
    steps(1);
  }
  base::TransformationShared::vehicleNumber = 0;
  base::Pick_Car_BlueSlot::vehicleNumber = 0;
}

TEST_F(PropsTest, TheClosestEnemyTurnsRedTheOneBeforeGreenAndTiesKeepTheEarlierEntry) {
  auto enemy = [&](const std::string& name, Vec3 at) {
    Object* o = engine.create(name);
    o->setPosition(at);
    o->add<render::MeshRenderer>();
    return o;
  };
  Object* player = engine.create("Hero");
  Object* first = enemy("First", {3, 0, 0});
  Object* tie = enemy("Tie", {-3, 0, 0});
  Object* far = enemy("Far", {9, 0, 0});
  auto* marker = engine.create("Marker")->add<ClosestEnemyBehaviour>();
  marker->Player = player->ref();
  // First and Tie are both 3 units from the player, and First comes earlier in the list, so it has
  // to win. Far leads the list at 9, which shows that distance decides before order does.
  marker->EnemyList = {far->ref(), first->ref(), tie->ref()};
  steps(1);
  EXPECT_EQ(marker->nearestEnemy.get(), first);
  EXPECT_EQ(first->get<render::MeshRenderer>()->getColor("_Color"), Color(1, 0, 0, 1));
  first->destroy();
  // From x = 8, Far is 1 away and Tie is 11, so the choice must pass to Far although the list
  // still holds the reference to the destroyed First.
  player->setPosition({8, 0, 0});
  steps(2);
  EXPECT_EQ(marker->nearestEnemy.get(), far) << "a removed entry is passed over";
  EXPECT_EQ(far->get<render::MeshRenderer>()->getColor("_Color"), Color(1, 0, 0, 1));
  // Losing the comparison paints nothing: an entry keeps its own colour until it has been the
  // nearest.
  EXPECT_EQ(tie->get<render::MeshRenderer>()->getColor("_Color"), Color(1, 1, 1, 1)) << "never the nearest";
  player->setPosition({-8, 0, 0});
  steps(1);
  EXPECT_EQ(marker->nearestEnemy.get(), tie);
  EXPECT_EQ(far->get<render::MeshRenderer>()->getColor("_Color"), Color(0, 1, 0, 1)) << "the one before turns green";
}

TEST_F(PropsTest, AutoAddForcePushesOnceAlongItsOwnTurnedDirection) {
  Object* o = engine.create("Crate");
  o->setPosition({0, 20, 0});
  // The turn separates the object's own direction from the world's: without it the push would run
  // along z in both cases.
  o->setRotation(eulerDegrees({0, 90, 0}));
  o->add<physics::SphereCollider>();
  auto* body = o->add<physics::Rigidbody>();
  body->useGravity = false;
  auto* push = o->add<AutoAddForce>();
  push->force = 100;
  steps(1);
  // (0, 0, -1) turned a quarter about y points along -x; one step of 100 on a unit mass.
  EXPECT_NEAR(body->velocity.x, -100 * kStep, 1e-3f);
  EXPECT_NEAR(body->velocity.z, 0, 1e-3f);
  // A force applied on every step would have reached -8 by now; a single push stays at -2.
  steps(3);
  EXPECT_NEAR(body->velocity.x, -100 * kStep, 1e-3f) << "only once";
}

TEST_F(PropsTest, TheColourDresserDressesTheFirstMeshOnTheRigInTheStoredColour) {
  Object* model = engine.create("Model");
  // The plinth comes before the rig under the model, so a search that began at the model instead
  // of at the Animator would find this renderer first.
  auto* plinth = model->add<render::MeshRenderer>();  // not on the rig: left as it is
  Object* rig = engine.create("Rig", model);
  rig->add<anim::Animator>();
  Object* body = engine.create("Body", rig);
  // This mesh lies one level deeper than Other but on an earlier branch, so "first" means depth
  // first: a level by level search would reach Other before it.
  auto* skin = engine.create("Mesh", body)->add<render::MeshRenderer>();
  auto* second = engine.create("Other", rig)->add<render::MeshRenderer>();
  auto* dresser = model->add<bumblebe>();
  for (const char* m : {"material:c0", "material:c1", "material:c2", "material:c3"}) dresser->newMaterial.push_back(MaterialRef{{m}});
  // The stored number is an index from zero, so 2 selects the third entry, c2. The list ends at
  // index 3.
  base::keys::Material.set(2);
  steps(1);
  dresser->ColorChange();
  EXPECT_EQ(skin->sharedMaterial(), MaterialRef{{"material:c2"}});
  EXPECT_TRUE(plinth->sharedMaterial().empty());
  EXPECT_TRUE(second->sharedMaterial().empty());
  base::keys::Material.set(7);  // past the list: logged, nothing changes
  dresser->ColorChange();
  EXPECT_EQ(skin->sharedMaterial(), MaterialRef{{"material:c2"}});
}

TEST_F(PropsTest, AnUnparentedFollowerOutlivesItsParentAndGoesWithThePlayer) {
  Object* hero = walker("Hero", "Player");
  Object* holder = engine.create("Holder");
  holder->setPosition({5, 0, 0});
  Object* tag = engine.create("Tag", holder);
  // Two above a parent at (5, 0, 0) gives the world position (5, 2, 0), which must survive the
  // loss of the parent.
  tag->setLocalPosition({0, 2, 0});
  tag->add<Unparent>();
  // The object's life is followed through a reference, since the plain pointer cannot be used once
  // the object has been removed.
  const ObjectRef ref = tag->ref();
  steps(1);
  EXPECT_EQ(tag->parent(), nullptr);
  EXPECT_EQ(tag->position(), Vec3(5, 2, 0)) << "keeps its world pose";
  // Destroying a parent takes its children with it, so the tag survives only because it has
  // already left the holder.
  holder->destroy();
  steps(2);
  ASSERT_NE(ref.get(), nullptr);
  // After leaving its parent the follower depends on the hero: it must be gone within two steps of
  // the hero's removal.
  hero->destroy();
  steps(2);
  EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace
}  // namespace bolt::world::test
