/*
 * Times the special moves against the game clock: when a press blocks its button, when effect
 * copies appear and go, and when the attack collider is on. A test calls build, presses a move and
 * steps forward with at, whose times count from the latest press, looking a little before and a
 * little after each expected moment. One table covers the moves that fit a common pattern, and
 * separate tests cover overlapping runs, late markers, the choice of hero and the reuse of copies.
 */
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "base/progress_keys.h"
#include "combat/attacks_moves.h"
#include "tests/combat/attacks_fixture.h"

namespace bolt::combat::test {
namespace {

// A wait ends in the first frame at or after its time, and each wait of a sequence starts
// where the one before ended: a few frames of lag add up over a move.
constexpr double kSlack = 0.1;

TEST_F(AttacksTest, Power1MakesThreeCopiesHalfASecondApartAndRemovesThemTogether) {
  build();
  press("Power1");
  EXPECT_EQ(blockOf(&Attacks::btn_power1), Block::Disabled);
  // The loop looks at 0.4, 0.9, 1.4 and 1.9 s, just before the bursts of 0.5, 1.0 and 1.5 s and
  // once after the last, so each count lags its burst by one.
  const int expected[] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) {
    at(0.5 * (i + 1) - kSlack);
    EXPECT_EQ(live("Burst"), expected[i]) << "before burst " << i + 1;
  }
  at(1.5 + kSlack);
  EXPECT_EQ(live("Burst"), 3);
  Object* copy = first("Burst");
  EXPECT_NEAR(glm::distance(copy->position(), attacks->Particle_position.get()->position()), 0, 1e-4);
  // The absolute value is taken because q and -q are the same rotation. The template may be
  // turned, but the copy must not be.
  EXPECT_NEAR(glm::abs(glm::dot(copy->rotation(), Quat(1, 0, 0, 0))), 1, 1e-4) << "no rotation";
  at(3 - kSlack);
  EXPECT_EQ(blockOf(&Attacks::btn_power1), Block::Disabled);
  at(3 + kSlack);
  EXPECT_EQ(blockOf(&Attacks::btn_power1), Block::None);
  // The third copy comes at 1.5 s and stays 3 s, which gives 4.5 s for all of them, although the
  // first has then been out for 4 s.
  at(4.5 - kSlack);
  EXPECT_EQ(live("Burst"), 3) << "all three stay until 3 s after the third";
  at(4.5 + kSlack);
  EXPECT_EQ(live("Burst"), 0);
  EXPECT_EQ(attacks->liveEffects(), 0);
}

// What each move does to its button and which copies it makes, timed from the press.
struct MoveCase {
  std::string_view move;
  ObjectRef Attacks::*button;  // null: blocks nothing
  Block block;
  // Seconds from the press, as is spawnAt; life counts from spawnAt instead.
  double back;              // the button is usable again
  std::string_view effect;  // empty: spawns nothing
  int copies;
  double spawnAt;
  double life;
  // True when a copy is turned as the hero, false when it has no rotation at all.
  bool heroRotation;
};


// For ball_attack the row leads to checks at 0.3 and 0.5 s around the spawn, at 1.3 and 1.5 s
// around the end of its 1 s life, and at 2.5 and 2.7 s around the return of the button.
const MoveCase kMoveCases[] = {
    {"power2", &Attacks::btn_power1, Block::Disabled, 1.5, "Burst", 1, 0.5, 4, false},
    {"power3", &Attacks::ballcanves, Block::Hidden, 1.0, "Burst", 1, 0.5, 4, false},
    {"power4", &Attacks::ballcanves, Block::Hidden, 1.4, "Burst", 1, 0.9, 4, false},
    {"Robot_shoot", nullptr, Block::None, 0, "Twin", 2, 0, 4, false},
    {"Ball_shoot", nullptr, Block::None, 0, "BallShot", 2, 0, 4, false},
    {"specialattack", &Attacks::Rocket_btn, Block::Disabled, 7.0, "Rocket", 1, 1.0, 1.5, true},
    {"Car_Rocket", &Attacks::Car_Rocket_btn, Block::Hidden, 0.6, "", 0, 0, 0, false},
    {"Drone_Rocket", &Attacks::Drone_Rocket_btn, Block::Hidden, 0.6, "Rocket", 2, 0.1, 1.5, true},
    {"Deer_Rocket", &Attacks::Deer_ROCKER_BTN, Block::Hidden, 0.6, "Rocket", 2, 0.1, 1.5, true},
    {"specialattack2", &Attacks::btn_power3, Block::Disabled, 3.0, "Blast", 1, 1.5, 4, false},
    {"ball_attack", &Attacks::ball_power1, Block::Disabled, 2.6, "Fireball", 1, 0.4, 1, false},
    {"SuperHero_Power_1", &Attacks::Super_Hero_btn, Block::Disabled, 2.4, "Nova", 1, 0.9, 4, false},
};

// Found by GoogleTest when it prints a parameter, so a failure names the move instead of dumping
// the bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.move; }

class AttackMoveTable : public AttacksTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(AttackMoveTable, BlocksItsButtonAndTimesItsCopies) {
  const MoveCase& c = GetParam();
  build();
  // Checks in the order of their times after the press.
  std::vector<std::pair<double, std::function<void()>>> checks;
  if (c.button) {
    checks.push_back({c.back - kSlack, [&] { EXPECT_EQ(blockOf(c.button), c.block) << "just before it comes back"; }});
    checks.push_back({c.back + kSlack, [&] { EXPECT_EQ(blockOf(c.button), Block::None) << "given back"; }});
  }
  if (c.copies == 0) {
    checks.push_back({2, [&] { EXPECT_EQ(attacks->liveEffects(), 0); }});
  } else {
    // A copy made at the press has no moment before it: with spawnAt 0 this check would fall at
    // -0.1 s.
    if (c.spawnAt > 0) checks.push_back({c.spawnAt - kSlack, [&] { EXPECT_EQ(live(c.effect), 0) << "before the burst"; }});
    checks.push_back({c.spawnAt + kSlack, [&] {
                        ASSERT_EQ(live(c.effect), c.copies);
                        const Quat expected = c.heroRotation ? hero->rotation() : Quat(1, 0, 0, 0);
                        EXPECT_NEAR(glm::abs(glm::dot(first(c.effect)->rotation(), expected)), 1, 1e-4);
                      }});
    checks.push_back({c.spawnAt + c.life - kSlack, [&] { EXPECT_EQ(live(c.effect), c.copies) << "still there"; }});
    checks.push_back({c.spawnAt + c.life + kSlack, [&] { EXPECT_EQ(live(c.effect), 0) << "gone on time"; }});
  }
  // Time only runs forward, so the button's checks and the copies' checks have to be merged into
  // one order. For Drone_Rocket that is 0, 0.2, 0.5, 0.7, 1.5 and 1.7 s, with the button's pair in
  // the middle.
  std::stable_sort(checks.begin(), checks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Pressed only once the list is ready, and the block is checked before any step in time, since
  // it must take hold at once.
  press(c.move);
  if (c.button) {
    EXPECT_EQ(blockOf(c.button), c.block) << "at the press";
  }
  for (const auto& [time, check] : checks) {
    at(time);
    check();
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, AttackMoveTable, ::testing::ValuesIn(kMoveCases),
                         [](const auto& row) { return std::string(row.param.move); });

TEST_F(AttacksTest, EveryMoveIsAnOperationWithoutArguments) {
  const ComponentType& type = Registry::get().of<Attacks>();
  // The twelve rows of the table and Power1, which has its own test. A new move changes this
  // number and should get a row above.
  EXPECT_EQ(attackMoves().size(), 13u);
  for (const AttackMove& m : attackMoves()) {
    const OpDesc* op = type.findOp(m.name);
    ASSERT_NE(op, nullptr) << m.name;
    EXPECT_TRUE(op->params.empty()) << m.name;
  }
}

TEST_F(AttacksTest, SpecialAttackKeepsItsButtonDisabledSevenSeconds) {
  build();
  press("specialattack");
  at(7 - kSlack);
  EXPECT_EQ(blockOf(&Attacks::Rocket_btn), Block::Disabled);
  EXPECT_TRUE(attacks->Rocket_btn.get()->activeSelf()) << "disabled, not hidden";
  at(7 + kSlack);
  EXPECT_EQ(blockOf(&Attacks::Rocket_btn), Block::None);
}

// The table follows only ball_power1 for this move. Here the shoot button and the group around
// both are followed too: those two come back at 1.6 s, the power button at 2.6.
TEST_F(AttacksTest, BallAttackGivesBackTheShootButtonFirstAndThePowerButtonASecondLater) {
  build();
  press("ball_attack");
  EXPECT_EQ(blockOf(&Attacks::ballshootbtn), Block::Disabled);
  EXPECT_EQ(blockOf(&Attacks::ballcanves), Block::Hidden);
  at(1.6 - kSlack);
  EXPECT_EQ(blockOf(&Attacks::ballshootbtn), Block::Disabled);
  at(1.6 + kSlack);
  EXPECT_EQ(blockOf(&Attacks::ballshootbtn), Block::None);
  EXPECT_EQ(blockOf(&Attacks::ballcanves), Block::None);
  EXPECT_EQ(blockOf(&Attacks::ball_power1), Block::Disabled);
  at(2.6 + kSlack);
  EXPECT_EQ(blockOf(&Attacks::ball_power1), Block::None);
}

TEST_F(AttacksTest, Power2SwitchesTheAttackColliderOnForOneSecondArmedByTheHero) {
  build();
  press("power2");
  // The window opens at 0.5 s, together with the burst, and closes at 1.5, when the button is
  // given back as well.
  at(0.5 - kSlack);
  EXPECT_FALSE(plane->activeSelf());
  at(0.5 + kSlack);
  EXPECT_TRUE(plane->activeSelf());
  at(1.5 - kSlack);
  EXPECT_TRUE(plane->activeSelf());
  at(1.5 + kSlack);
  EXPECT_FALSE(plane->activeSelf());
}

TEST_F(AttacksTest, EffectCopiesHitForTheHero) {
  build();
  press("Robot_shoot");
  // This move spawns at the press itself, so its copies are there without a step in time.
  auto* volume = first("Twin")->get<kits::combat::HitVolume>();
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->shooter.get(), hero);
  EXPECT_GT(volume->totalDamage, 0);
}

TEST_F(AttacksTest, OverlappingMovesRunApartAndTheFirstWindowToEndSwitchesTheColliderOff) {
  build();
  press("power3");  // collider 0.5 .. 1.0
  at(0.3);
  // Started through play and not press, so at still counts from the first press. Begun at 0.3 s,
  // this run makes its copy at 0.8, and the special attack its rocket at 1.3.
  ASSERT_TRUE(attacks->play("power3"));  // a second run: 0.8 .. 1.3, nothing blocks it
  ASSERT_TRUE(attacks->play("specialattack"));
  at(0.85);
  EXPECT_TRUE(plane->activeSelf());
  EXPECT_EQ(live("Burst"), 2) << "each run makes its own copy";
  // Only the first run has ended here, at 1.0 s. The runs share one collider and one group of
  // controls and keep no count of users, so the first end acts for both.
  at(1.05);
  EXPECT_FALSE(plane->activeSelf()) << "the first run's end switches it off for both";
  EXPECT_EQ(blockOf(&Attacks::ballcanves), Block::None) << "and shows the controls again";
  at(1.35);
  EXPECT_EQ(live("Rocket"), 1) << "the rocket of the move begun meanwhile";
  EXPECT_FALSE(plane->activeSelf());
  EXPECT_EQ(blockOf(&Attacks::Rocket_btn), Block::Disabled);
  // The special attack began at 0.3 s and blocks its button for 7, hence 7.3.
  at(7.35);
  EXPECT_EQ(blockOf(&Attacks::Rocket_btn), Block::None);
}

TEST_F(AttacksTest, AMarkerMissingAtThePressIsLookedUpUntilFound) {
  build(false);
  press("Power1");
  // The first burst's moment, 0.5 s, has passed without a marker.
  at(0.7);
  EXPECT_EQ(live("Burst"), 0) << "no marker, no copy";
  // The model carrying it switches on later: an inactive marker is not found either.
  Object* model = engine.create("Model", hero);
  model->setActive(false);
  marker("Power1", Vec3(3, 1, 0), model);
  frames(3);
  EXPECT_EQ(attacks->Particle_position.get(), nullptr);
  model->setActive(true);
  at(1.05);
  ASSERT_NE(attacks->Particle_position.get(), nullptr);
  EXPECT_EQ(live("Burst"), 1);
  // The first burst is lost, not put off: only those of 1.0 and 1.5 s find the marker, which makes
  // two copies, while the button keeps its 3 s.
  at(3 + kSlack);
  EXPECT_EQ(blockOf(&Attacks::btn_power1), Block::None) << "the button comes back all the same";
  EXPECT_EQ(live("Burst"), 2);
}

TEST_F(AttacksTest, TheStoredHeroPicksItsEntriesAndShowsOnlyItsButtons) {
  base::keys::CurrentItemInPlay.set(2);
  build();
  Object* other[2] = {engine.create("Other0"), engine.create("Other1")};
  Object* groups[3] = {engine.create("Moves0"), engine.create("Moves1"), engine.create("Moves2")};
  // Starts hidden, so the hero's own group has to be switched on and not just left alone.
  groups[2]->setActive(false);
  // A second component beside the fixture's, with its lists filled in before it starts. Only the
  // entries at index 2 are the expected ones, so a wrong index shows in the results.
  auto* a = static_cast<Attacks*>(engine.create("Attacks2")->add(Registry::get().of<Attacks>(), [&](Component& c) {
    auto& x = static_cast<Attacks&>(c);
    x.Players = {other[0]->ref(), other[1]->ref(), hero->ref()};
    x.Particles = {TemplateRef{{"template:Twin"}}, TemplateRef{{"template:Nova"}}, TemplateRef{{"template:Blast"}}};
    x.E_planes = {other[0]->ref(), other[1]->ref(), plane->ref()};
    x.Attack_btns = {groups[0]->ref(), groups[1]->ref(), groups[2]->ref()};
  }));
  frames(1);
  EXPECT_EQ(a->Player.get(), hero);
  EXPECT_EQ(a->Particle.path, "template:Blast");
  EXPECT_EQ(a->E_plane.get(), plane);
  EXPECT_FALSE(groups[0]->activeSelf());
  EXPECT_FALSE(groups[1]->activeSelf());
  EXPECT_TRUE(groups[2]->activeSelf());
}

TEST_F(AttacksTest, ASecondRunReusesTheCopiesOfTheFirst) {
  build();
  press("Power1");
  // Past 4.5 s, when the first run's copies have been given back; pressing earlier would find them
  // still busy and call for new ones.
  at(5);
  ASSERT_EQ(made("Burst"), 3);
  press("Power1");
  at(1.6);
  EXPECT_EQ(live("Burst"), 3);
  EXPECT_EQ(made("Burst"), 3) << "no new copies";
  EXPECT_EQ(first("Burst")->get<kits::combat::HitVolume>()->shooter.get(), hero) << "armed again";
}

}  // namespace
}  // namespace bolt::combat::test
