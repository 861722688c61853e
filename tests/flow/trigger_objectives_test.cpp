// Objectives the hero walks into, the rescue chain, the fire-hit vehicles and the set pieces.
#include "base/level_counters.h"
#include "flow/fire_hit_objectives.h"
#include "flow/set_pieces.h"
#include "flow/trigger_objectives.h"
#include "platform/anim/animator.h"
#include "tests/flow/flow_fixture.h"

namespace bolt::flow::test {
namespace {

using kits::minimap::MiniMapMarker;

// Runs the mission objectives in small scenes built from the fixture's helpers and checks what
// they leave behind: the counter NOK, the score, the markers and which objects are active. A test
// adds the component under test, moves a visitor into its trigger or lets time pass with steps or
// play, and then reads the result. NOK and the keys live outside the scene, so destroying an
// object does not undo what it did to them.
TEST_F(FlowTest, FireHitsScoreEveryFourthAttackHitOnTheListedLevelsOnly) {
  struct Case {
    const char* name;
    bool ambulance;
    int level;
    std::string hits;  // 'E' the attack collider, 'x' anything else
    int kills, count;
  };
  const Case cases[] = {
      {"level 3 car: the fourth attack hit scores", false, 3, "EEEE", 1, 0},
      {"level 3 car: three hits are not enough", false, 3, "EEE", 0, 3},
      {"level 3 car: other colliders raise the count too", false, 3, "xxxE", 1, 0},
      {"level 3 car: an other collider past 3 does not score", false, 3, "xxxxx", 0, 5},
      {"level 38 car: twice in eight", false, 38, "EEEEEEEE", 2, 0},
      {"level 4 car: counted and discarded", false, 4, "EEEE", 0, 0},
      {"level 10 ambulance scores", true, 10, "EEEE", 1, 0},
      {"level 3 ambulance is discarded", true, 3, "EEEE", 0, 0},
  };
  Object* attack = visitor("Fist", "E_Plane");
  Object* other = visitor("Rock", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, or the two kills of the level 38 case would carry into the level 4
    // case, which expects 0.
    base::LevelCounters::NOK = 0;
    base::keys::CurrentLevel.set(c.level);
    Object* target = triggerBox("Target", {0, 0, 0});
    // A pointer to the hit count lets both component types share the checks below. It points into
    // the component, so it must be read before the target is destroyed.
    int* count = nullptr;
    if (c.ambulance)
      count = &add<ambulansedetroy>(target)->firehitCount;
    else
      count = &add<car_destroy_mission>(target)->firehitCount;
    steps(1);
    // In "xxxE" three other hits raise the count to 3, and the attack hit, being the fourth,
    // scores and resets it to 0. In "xxxxx" no attack hit arrives, so the count runs on to 5.
    for (char h : c.hits) visit(h == 'E' ? attack : other, {0, 0, 0});
    EXPECT_EQ(base::LevelCounters::NOK, c.kills);
    EXPECT_EQ(*count, c.count);
    target->destroy();
    steps(1);
  }
}

TEST_F(FlowTest, RescueChainPicksThePersonUpAndCompletesAtTheHospital) {
  // Item 1 selects the second entry of the parallel lists below: Players, Inside_Mans and
  // Man_Models. That is why the hero sits behind an empty reference, and why riders[1] and
  // dropped[1] are the ones expected to change.
  base::keys::CurrentItemInPlay.set(1);
  GameHandler* g = liveController();
  Object* hero = visitor("Hero", "Player");
  auto* anim = add<anim::Animator>(hero, [](anim::Animator& a) {
    a.states.resize(2);
    a.states[0].name = "Idle";
    a.states[1].name = "PickUp_RH";
  });
  Object* riders[] = {make("Rider0", Vec3(0), "", false), make("Rider1", Vec3(0), "", false)};
  Object* hospital = make("Hospital", {20, 0, 0}, "", false);
  triggerBox("HospitalDoor", {20, 0, 0})->setParent(hospital);
  Object* dropped[] = {make("Dropped0"), make("Dropped1")};
  auto* delivery = add<Levelcondition3>(engine.find("HospitalDoor"), [&](Levelcondition3& c) {
    c.Function = g;
    c.Man_Models = {dropped[0]->ref(), dropped[1]->ref()};
  });
  Object* person = triggerBox("Person", {0, 0, 0});
  auto* marker = add<MiniMapMarker>(person);
  add<LevelCondition2>(person, [&](LevelCondition2& c) {
    c.Inside_Mans = {riders[0]->ref(), riders[1]->ref()};
    c.Players = {ObjectRef{}, hero->ref()};
    c.Hospital_Location = hospital->ref();
  });
  Object* bystander = visitor("Bystander", "Enemy");
  steps(2);

  visit(bystander, {0, 0, 0});
  EXPECT_TRUE(marker->hasTarget()) << "only the hero picks up";

  hero->setPosition({0, 0, 0});
  steps(2);
  EXPECT_EQ(anim->state(), "PickUp_RH");
  EXPECT_FALSE(marker->hasTarget());
  EXPECT_TRUE(person->activeSelf());
  play(0.5f);
  EXPECT_FALSE(person->activeSelf());
  EXPECT_TRUE(riders[1]->activeSelf()) << "the rider of the hero in play";
  EXPECT_FALSE(riders[0]->activeSelf());
  EXPECT_TRUE(hospital->activeSelf());
  EXPECT_EQ(base::LevelCounters::NOK, 0);

  // Preset to 2 so that a single delivery raises the counter to 3, where the test expects the
  // mission to complete.
  base::LevelCounters::NOK = 2;
  visit(hero, {20, 0, 0});
  EXPECT_EQ(base::LevelCounters::NOK, 3);
  EXPECT_EQ(base::keys::Score.get(), 300) << "mission complete at once";
  EXPECT_EQ(delivery->Man_Model, dropped[1]->ref());
  EXPECT_FALSE(dropped[1]->activeSelf());
  EXPECT_TRUE(dropped[0]->activeSelf());
}

TEST_F(FlowTest, PickUpScoresOnceAndTheCarButtonFollowsTheHero) {
  Object* hero = visitor("Hero", "Player");
  Object* enemy = visitor("Enemy", "Enemy");
  Object* item = triggerBox("Bottle", {0, 0, 0});
  add<level4rem>(item);
  Object* button = make("CarOn", Vec3(0), "", false);
  add<Player_Trig>(triggerBox("Garage", {10, 0, 0}), [&](Player_Trig& t) { t.Car_On_Btn = button->ref(); });
  steps(1);

  visit(enemy, {0, 0, 0});
  EXPECT_EQ(base::LevelCounters::NOK, 0);
  EXPECT_TRUE(ObjectRef(item->ref()).isValid());
  // Taken before the visit because the pick-up destroys the item: the raw pointer is of no use
  // afterwards, while the reference can still tell whether its object exists.
  const ObjectRef itemRef = item->ref();
  visit(hero, {0, 0, 0});
  EXPECT_EQ(base::LevelCounters::NOK, 1);
  EXPECT_FALSE(itemRef.isValid());

  hero->setPosition({10, 0, 0});
  steps(2);
  EXPECT_TRUE(button->activeSelf());
  hero->setPosition({100, 0, 0});
  steps(2);
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(FlowTest, PortalHidesTheHeroShowsTheEnemiesAndBringsItOutAtTheExit) {
  // The portal is handed the hero and the enemies but not this object, so it has to find the exit
  // by itself. The quarter turn below makes a copied rotation visible.
  Object* exit = make("Exit", {30, 0, 5}, "new_position3");
  exit->setEulerAngles({0, 90, 0});
  Object* hero = visitor("Hero", "Player");
  Object* enemies = make("Enemies", Vec3(0), "", false);
  Object* portal = triggerBox("Portal", {0, 0, 0});
  auto* marker = add<MiniMapMarker>(portal);
  add<mission_portal>(portal, [&](mission_portal& p) {
    p.Robots = {hero->ref()};
    p.Enemies = enemies->ref();
  });
  steps(1);
  hero->setPosition({0, 0, 0});
  steps(1);
  // Counted from the entry, the hero is hidden by about 0.5 s, is back by 1.5 s with the marker
  // still set, and the marker is cleared by 2 s.
  play(0.5f);
  EXPECT_FALSE(hero->activeSelf());
  EXPECT_TRUE(enemies->activeSelf());
  play(1.0f);
  EXPECT_TRUE(hero->activeSelf());
  EXPECT_EQ(hero->position(), Vec3(30, 0, 5));
  EXPECT_NEAR(hero->eulerAngles().y, 90.0f, 0.01f);
  EXPECT_TRUE(marker->hasTarget());
  play(0.5f);
  EXPECT_FALSE(marker->hasTarget());
}

TEST_F(FlowTest, SetPiecesRevealOnTheirClock) {
  Object* parts[] = {make("Enemies"), make("Health"), make("Power1"), make("Power2")};
  for (Object* p : parts) p->setActive(false);
  Object* bomb = make("Bomb", Vec3(0), "", false);
  Object* inHand = make("BombinHand");
  Object* man = make("Man");
  add<level1>(make("Level1"), [&](level1& l) {
    l.Enemies = parts[0]->ref();
    l.Health = parts[1]->ref();
    l.Power1 = parts[2]->ref();
    l.Power2 = parts[3]->ref();
  });
  add<LevelConditio4>(make("Level4"), [&](LevelConditio4& l) {
    l.Bomb = bomb->ref();
    l.BombinHand = inHand->ref();
    l.Man = man->ref();
  });
  // The play calls add up on one clock for both components. The bomb has to appear between 3.4 and
  // 3.6 s, the four parts between 7.9 and 8.1 s, and the man has to be gone by 13.9 s. Changing
  // one duration shifts the checks after it.
  play(3.4f);
  EXPECT_FALSE(bomb->activeSelf());
  play(0.2f);
  EXPECT_TRUE(bomb->activeSelf());
  EXPECT_FALSE(inHand->activeSelf());
  play(4.3f);
  for (Object* p : parts) EXPECT_FALSE(p->activeSelf());
  play(0.2f);
  for (Object* p : parts) EXPECT_TRUE(p->activeSelf());
  EXPECT_TRUE(man->activeSelf());
  play(5.8f);
  EXPECT_FALSE(man->activeSelf()) << "13.5 s in";
}

}  // namespace
}  // namespace bolt::flow::test
