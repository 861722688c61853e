/*
 * Runs a PlayerController on a simulated hero and checks movement, freezes, jumping, the combo,
 * target seeking, dodging, skills and guarding. The fixture builds the ground, a tagged camera and
 * a hero with a TestSheet, but each test adds the controller itself through controller(), so that
 * it can pass its own settings. Input comes from virtual axes, buttons and keys, or from direct
 * calls such as attack() and fireSkill(). Time moves only through frames(), play() and helpers
 * that run them, and results are read from the controller, the sheet and the volumes.
 */
#include <glm/gtc/quaternion.hpp>

#include "platform/kits/combat/hit_volume.h"
#include "platform/kits/combat/player_controller.h"
#include "tests/kits/kit_fixture.h"

namespace bolt::kits::combat::test {
namespace {

class PlayerControllerTest : public KitTest {
 protected:
  PlayerControllerTest() {
    ground();
    // The camera looks along +X, so "forward" on the stick walks the hero along +X.
    Object* cam = make("Camera", {-6, 3, 0}, "MainCamera");
    // A yaw of 90 turns forward from +Z to +X and also puts the camera's right on -Z, which the
    // sideways walk relies on.
    cam->setRotation(eulerDegrees({0, 90, 0}));
    // Capsule centre at 0.9: standing on the ground.
    sheet = character("Hero", "Player", {0, 0.9f, 0}, [](TestSheet& s) { s.totalAtk = 30; });
    hero = &sheet->object();
  }
  // Sets pc as well as returning it, so pc is null until this runs. Volumes that init refers to
  // must be created first.
  PlayerController* controller(const std::function<void(PlayerController&)>& init = {}) {
    pc = add<PlayerController>(hero, init);
    frames(5);  // settle on the ground
    return pc;
  }
  /// A trigger child in front of the hero, as the combo's hit boxes are.
  Object* frontVolume(const std::string& name) {
    // The hero still faces +Z when tests call this, so the offset is one up and one ahead. As a
    // child, the volume follows the hero's turns.
    Object* v = make(name, hero->position() + Vec3(0, 1, 1), "", hero);
    add<physics::SphereCollider>(v, [](physics::SphereCollider& s) {
      s.radius = 0.8f;
      s.isTrigger = true;
    });
    add<HitVolume>(v);
    return v;
  }
  // Height is dropped so that settling or falling does not count as distance walked.
  Vec3 flatPos() const { return {hero->position().x, 0, hero->position().z}; }

  TestSheet* sheet = nullptr;
  Object* hero = nullptr;
  PlayerController* pc = nullptr;
};

TEST_F(PlayerControllerTest, WalksRelativeToTheCameraAndRunsWithShift) {
  controller();
  EXPECT_EQ(GlobalConditions::mainPlayer.get(), hero);
  const Vec3 start = flatPos();
  in->setVirtualAxis("Vertical", 1);
  play(1.0f);
  const Vec3 walked = flatPos() - start;
  // One second of play lets the distance be compared directly with a speed in units per second.
  EXPECT_NEAR(walked.x, pc->walkSpeed, 0.3f);
  EXPECT_NEAR(walked.z, 0, 0.05f);
  EXPECT_EQ(pc->animState(), "walk");
  // The hero turned to face where it walks.
  EXPECT_GT(hero->forward().x, 0.99f);

  key("left shift", true);
  const Vec3 mid = flatPos();
  play(1.0f);
  EXPECT_NEAR(glm::length(flatPos() - mid), pc->runSpeed, 0.3f);
  EXPECT_EQ(pc->animState(), "run");

  key("left shift", false);
  in->setVirtualAxis("Vertical", 0);
  in->setVirtualAxis("Horizontal", -1);  // the camera's left is world +Z
  const Vec3 side = flatPos();
  play(0.5f);
  // Half a second covers half the walking speed, which also shows that letting go of shift ended
  // the run.
  EXPECT_NEAR((flatPos() - side).z, pc->walkSpeed * 0.5f, 0.2f);
  in->setVirtualAxis("Horizontal", 0);
  play(0.1f);
  EXPECT_EQ(pc->animState(), "idle");
}

TEST_F(PlayerControllerTest, StandsStillUnderEveryFreeze) {
  controller();
  struct Case {
    const char* what;
    std::function<void(bool)> set;
  } cases[] = {
      {"freezeAll", [](bool on) { GlobalConditions::freezeAll = on; }},
      {"freezePlayer", [](bool on) { GlobalConditions::freezePlayer = on; }},
      {"not controllable", [this](bool on) { sheet->controllable = !on; }},
      {"frozen sheet", [this](bool on) { sheet->frozen = on; }},
  };
  // The stick stays pushed through all cases, so standing still can only come from the freeze, and
  // movement must resume without new input.
  in->setVirtualAxis("Vertical", 1);
  for (const Case& c : cases) {
    c.set(true);
    // The freeze gets one frame to take hold before the position is noted.
    frames(1);
    const Vec3 before = flatPos();
    play(0.5f);
    EXPECT_LT(glm::length(flatPos() - before), 1e-3f) << c.what;
    EXPECT_FALSE(pc->attack()) << c.what;
    c.set(false);
    // The distance is still measured from the frozen spot, so it can only have been covered after
    // the release.
    play(0.2f);
    EXPECT_GT(glm::length(flatPos() - before), 0.3f) << c.what << ": moves again";
  }
}

TEST_F(PlayerControllerTest, JumpsAndLandsUnderGravity) {
  controller();
  // Read after settling, so the landing is compared with the real resting height and not with the
  // spawn height.
  const float floor = hero->position().y;
  in->pressVirtualButton("Jump");
  frames(1);
  in->releaseVirtualButton("Jump");
  play(0.2f);
  EXPECT_GT(hero->position().y, floor + 0.5f);
  EXPECT_EQ(pc->animState(), "jump");
  play(1.5f);
  EXPECT_NEAR(hero->position().y, floor, 0.05f);
  EXPECT_EQ(pc->animState(), "idle");
}

TEST_F(PlayerControllerTest, ThreeHitComboArmsItsVolumesInTurn) {
  Object* v1 = frontVolume("Hit1");
  Object* v2 = frontVolume("Hit2");
  Object* v3 = frontVolume("Hit3");
  // At 1.2 ahead the enemy is within the volumes' reach, from 0.2 to 1.8 (centre 1, radius 0.8).
  // With 1000 health it outlasts three hits of 30.
  TestSheet* enemy = character("Enemy", "Enemy", hero->position() + Vec3(0, 0, 1.2f), [](TestSheet& s) { s.health = 1000; });
  controller([&](PlayerController& p) { p.comboVolumes = {v1->ref(), v2->ref(), v3->ref()}; });
  // frontVolume() never switches its object off, yet the volume must be inactive by now, or it
  // could hit before any attack.
  EXPECT_FALSE(v1->activeSelf());

  in->pressVirtualButton("Fire1");
  frames(1);
  in->releaseVirtualButton("Fire1");
  EXPECT_EQ(pc->comboStep(), 1);
  EXPECT_EQ(pc->animState(), "attack1");
  EXPECT_FALSE(v1->activeSelf());  // not before its delay
  play(0.2f);
  EXPECT_TRUE(v1->activeSelf());
  // The second press queues the next hit while the first still plays.
  EXPECT_TRUE(pc->attack());
  // About 0.5 s after the first press the queued hit has taken over, and the first volume must be
  // off by then.
  play(0.3f);
  EXPECT_FALSE(v1->activeSelf());
  EXPECT_EQ(pc->comboStep(), 2);
  EXPECT_EQ(pc->animState(), "attack2");
  EXPECT_TRUE(pc->attack());
  play(0.4f);
  EXPECT_EQ(pc->comboStep(), 3);
  EXPECT_EQ(pc->animState(), "attack3");
  EXPECT_FALSE(pc->attack()) << "nothing follows the third hit";
  play(0.7f);
  EXPECT_EQ(pc->comboStep(), 0);
  // Each volume stays on for several frames but may land only one hit, so three swings make three
  // hits.
  EXPECT_EQ(enemy->hits, 3);
  EXPECT_EQ(enemy->lastAmount, 30) << "armed from the hero's total attack";
  EXPECT_FALSE(v3->activeSelf());

  // Long after the window the next press starts over at the first hit.
  play(1.0f);
  EXPECT_TRUE(pc->attack());
  EXPECT_EQ(pc->comboStep(), 1);

  // A controller switched off mid-swing leaves no live volume behind.
  play(0.2f);
  ASSERT_TRUE(v1->activeSelf());
  // Disabling has to clear both the live volume and the combo step, as no later swing timing will
  // run to do it.
  pc->setEnabled(false);
  frames(1);
  pc->setEnabled(true);
  frames(1);
  EXPECT_FALSE(v1->activeSelf());
  EXPECT_EQ(pc->comboStep(), 0);
}

// The first swing is over after 0.5 s and the step reads 0, but the window is still open, so the
// next press gives step 2 and not 1. It also shows that the combo advances without any volumes
// set.
TEST_F(PlayerControllerTest, APressInsideTheWindowContinuesTheCombo) {
  controller();
  ASSERT_TRUE(pc->attack());
  play(0.5f);
  EXPECT_EQ(pc->comboStep(), 0);
  ASSERT_TRUE(pc->attack());
  EXPECT_EQ(pc->comboStep(), 2);
}

TEST_F(PlayerControllerTest, AnAttackTurnsTheHeroTowardsTheEnemyItMeans) {
  controller();
  auto heading = [&] { return glm::degrees(std::atan2(hero->forward().x, hero->forward().z)); };
  struct Foe {
    Vec3 offset;
    bool dead;
  };
  struct Case {
    const char* what;
    std::vector<Foe> foes;
    float afterOneFrame, atLast;  // the hero's heading, degrees from +Z towards +X
  };
  // The turn speed is in degrees per second, so this is the largest turn one frame can make.
  const float step = pc->softLockTurnSpeed * kFrame;
  // Distance alone does not decide. In the fifth case the foe ahead is about 2.83 away and the one
  // behind only 2, yet the hero turns to atan2(2, 2) = 45 degrees. In the last case nobody is
  // ahead, so the nearer foe, straight behind, wins and the heading ends at 180.
  const Case cases[] = {
      {"one to the right turns it over a few frames", {{{3, 0, 0}, false}}, step, 90},
      {"one out of range is not sought", {{{5, 0, 0}, false}}, 0, 0},
      {"a fallen one is passed over", {{{3, 0, 0}, true}}, 0, 0},
      {"one at arm's length is faced at once", {{{0.8f, 0, 0}, false}}, 90, 90},
      {"one in front wins over a nearer one behind", {{{0, 0, -2}, false}, {{2, 0, 2}, false}}, step, 45},
      {"with none in front, the nearest behind", {{{-2, 0, -2}, false}, {{0, 0, -2}, false}}, step, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The identity rotation faces +Z again. Without it a case would start from the heading the
    // previous one left.
    hero->setRotation(Quat(1, 0, 0, 0));
    std::vector<Object*> foes;
    for (const Foe& f : c.foes)
      foes.push_back(&character("Foe", "Enemy", hero->position() + f.offset, [&](TestSheet& s) {
                        if (f.dead) s.health = 0;
                      })->object());
    ASSERT_TRUE(pc->attack());
    frames(1);
    EXPECT_NEAR(std::abs(heading()), c.afterOneFrame, 1.0f);
    play(0.5f);
    // The sign is dropped because a half turn may read as 180 or -180.
    EXPECT_NEAR(std::abs(heading()), c.atLast, 1.0f);
    EXPECT_EQ(pc->softLockTarget(), nullptr) << "facing it ends the lock";
    // Foes left standing would be candidates in the next case.
    for (Object* f : foes) f->destroy();
    play(1.0f);  // the combo runs out
  }
}

TEST_F(PlayerControllerTest, DodgeDashesWithTheEvasionWindowOn) {
  controller([](PlayerController& p) {
    // The dash should cover 0.3 s * 10 = 3 units, and it does so with no stick input.
    p.dodgeTime = 0.3f;
    p.dodgeSpeed = 10;
    p.dodgeCooldown = 0.5f;
  });
  const Vec3 start = flatPos();
  tap("c");
  EXPECT_TRUE(pc->dodging());
  EXPECT_TRUE(sheet->dodging);
  EXPECT_EQ(sheet->takeHit(50, 0, false), "Evaded");
  play(0.35f);
  EXPECT_FALSE(sheet->dodging);
  EXPECT_NEAR(glm::length(flatPos() - start), 3.0f, 0.4f);
  // About 0.35 s after the tap the 0.5 s cooldown is still running. Another 0.5 s brings it to
  // 0.85 s, enough even if the cooldown only began when the dash ended at 0.3 s.
  EXPECT_FALSE(pc->dodge()) << "cooling down";
  play(0.5f);
  EXPECT_TRUE(pc->dodge());
}

TEST_F(PlayerControllerTest, SkillsPayManaWaitForCooldownAndRespectSilence) {
  Object* blast = frontVolume("Blast");
  // The volume sits on a child, so arming must search below the spawned root. Equal minimum and
  // maximum damage fix the base at 5, giving 5 + 30 = 35.
  writeTemplate("Bolt", R"({"name": "Bolt", "tag": "bolt", "children": [{"name": "Tip", "components": [
      {"type": "HitVolume", "fields": {"minDamage": 5, "maxDamage": 5, "criticalChance": -1}}]}]})");
  controller([&](PlayerController& p) {
    p.skills.resize(2);
    p.skills[0].manaCost = 20;
    p.skills[0].cooldown = 1.0f;
    p.skills[0].spawn.path = "template:Bolt";
    p.skills[0].spawnOffset = {0, 1, 2};
    p.skills[1].hitVolume = blast->ref();
    p.skills[1].activeTime = 0.2f;
    p.skills[1].afterMessage = "turret";
  });
  // Skill numbers start at 1, so this fires skills[0]. Mana goes from 50 to 30 to 10 over two
  // casts, and refused casts cost nothing.
  EXPECT_TRUE(pc->fireSkill(1));
  EXPECT_EQ(sheet->mana, 30);
  // The copy appears in front of the hero, its volumes armed from the hero's total attack.
  Object* bolt = engine.findWithTag("bolt");
  ASSERT_NE(bolt, nullptr);
  EXPECT_NEAR(glm::length(bolt->position() - hero->transformPoint({0, 1, 2})), 0, 1e-3f);
  auto* tip = bolt->getInChildren<HitVolume>();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->shooter.get(), hero);
  EXPECT_EQ(tip->totalDamage, 35);
  EXPECT_FALSE(pc->fireSkill(1)) << "cooling down";
  play(1.05f);
  sheet->silenced = true;
  EXPECT_FALSE(pc->fireSkill(1));
  EXPECT_EQ(sheet->mana, 30);
  sheet->silenced = false;
  EXPECT_TRUE(pc->fireSkill(1));
  EXPECT_EQ(sheet->mana, 10);
  play(1.05f);
  // The cooldown has run out by now, so only the missing mana can refuse the cast.
  EXPECT_FALSE(pc->fireSkill(1)) << "10 mana left for a cost of 20";
  // Numbers past the last slot or below 1 are refused instead of indexing outside the list.
  EXPECT_FALSE(pc->fireSkill(3));
  EXPECT_FALSE(pc->fireSkill(0));

  // Key "2" fires skill 2 (the second slot): its volume on the hero is armed, switched on, then off again.
  tap("2");
  EXPECT_TRUE(blast->activeSelf());
  EXPECT_EQ(blast->get<HitVolume>()->totalDamage, 30);
  EXPECT_EQ(sheet->turrets, 1);
  play(0.3f);
  EXPECT_FALSE(blast->activeSelf());
  GlobalConditions::freezePlayer = true;
  play(1.1f);
  EXPECT_FALSE(pc->fireSkill(2));
}

TEST_F(PlayerControllerTest, GuardSendsGuardUpByName) {
  controller([](PlayerController& p) { p.guardAnim = "block"; });
  tap("q");
  EXPECT_EQ(sheet->guards, 1);
  EXPECT_EQ(sheet->guardAnim, "block");
  GlobalConditions::freezeAll = true;
  tap("q");
  EXPECT_EQ(sheet->guards, 1);
}

}  // namespace
}  // namespace bolt::kits::combat::test
