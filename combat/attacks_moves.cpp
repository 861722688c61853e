/*
 * Builds the special moves at compile time as arrays of steps. Small helpers fill in just the
 * fields that a step's kind reads, the arrays list those steps in playing order, and kMoves ties
 * each array to the name that findAttackMove() searches for. Steps name their targets by pointer
 * to member, so one table serves every Attacks instance, which supplies its own objects when run()
 * plays it. Waits add up: each one counts from the end of the wait before it.
 */
#include "combat/attacks_moves.h"

#include <array>

namespace bolt::combat {

namespace {

using K = AttackStepKind;
using Button = ObjectRef Attacks::*;
using Marker = ObjectRef Attacks::*;
using Effect = TemplateRef Attacks::*;
using Sound = CompRef<audio::AudioSource> Attacks::*;

constexpr AttackStep waitFor(float s) { return {.kind = K::Wait, .seconds = s}; }
constexpr AttackStep hide(Button b) { return {.kind = K::Hide, .object = b}; }
constexpr AttackStep show(Button b) { return {.kind = K::Show, .object = b}; }
constexpr AttackStep disable(Button b) { return {.kind = K::Disable, .object = b}; }
constexpr AttackStep enable(Button b) { return {.kind = K::Enable, .object = b}; }
// Always aims at Player_Anim; a step for another animator has to be written out, as kBallAttack
// does for ball_anim.
constexpr AttackStep heroState(std::string_view s) {
  return {.kind = K::AnimState, .animator = &Attacks::Player_Anim, .state = s};
}
constexpr AttackStep buttonState(Button b, std::string_view s) { return {.kind = K::ButtonState, .object = b, .state = s}; }
constexpr AttackStep sound(Sound s) { return {.kind = K::Sound, .sound = s}; }
// life counts from the spawn and must be above zero for the copy to be released by itself.
constexpr AttackStep spawn(Effect e, Marker m, float life, bool heroRotation = false) {
  return {.kind = K::Spawn, .seconds = life, .effect = e, .marker = m, .heroRotation = heroRotation};
}
constexpr AttackStep removeKept(float s) { return {.kind = K::RemoveKept, .seconds = s}; }
constexpr AttackStep planeOn() { return {.kind = K::PlaneOn}; }
constexpr AttackStep planeOff() { return {.kind = K::PlaneOff}; }

constexpr AttackStep powerBurst() { return sound(&Attacks::special_attack_robot1); }
// The zero life is the signal for run() to hold the copy until a removeKept step.
constexpr AttackStep kept(Effect e, Marker m) { return spawn(e, m, 0); }

// The bursts come at 0.5, 1.0 and 1.5 s and the button returns at 3.0 s, while the copies last
// until 4.5 s. A second press can therefore overlap the first one's copies; each run keeps its own
// list.
constexpr std::array kPower1{
    disable(&Attacks::btn_power1), heroState("Dorrin_RPG_Mage_Combo02_All_Demo"),
    waitFor(0.5f), powerBurst(), kept(&Attacks::Particle, &Attacks::Particle_position),
    waitFor(0.5f), powerBurst(), kept(&Attacks::Particle, &Attacks::Particle_position),
    waitFor(0.5f), powerBurst(), kept(&Attacks::Particle, &Attacks::Particle_position), removeKept(3),
    waitFor(1.5f), enable(&Attacks::btn_power1),
};

// Blocks the same button as Power1. The plane is on from 0.5 to 1.5 s, and the effect stays until
// 4.5 s.
constexpr std::array kPower2{
    hide(&Attacks::ballcanves), disable(&Attacks::btn_power1), heroState("Dorrin_RPG_Mage_Attack06_Demo"),
    buttonState(&Attacks::Button, "button"),
    waitFor(0.5f), powerBurst(), spawn(&Attacks::Particle, &Attacks::Particle_position, 4), planeOn(),
    waitFor(1), planeOff(), enable(&Attacks::btn_power1), show(&Attacks::ballcanves),
};

// power3 and power4 block nothing: a second press while one runs starts another.
constexpr std::array kPower3{
    hide(&Attacks::ballcanves), heroState("Dorrin_RPG_Mage_Attack06_Demo"), buttonState(&Attacks::Button, "button"),
    waitFor(0.5f), powerBurst(), spawn(&Attacks::Particle, &Attacks::Particle_position, 4), planeOn(),
    waitFor(0.5f), planeOff(), show(&Attacks::ballcanves),
};

constexpr std::array kPower4{
    hide(&Attacks::ballcanves), heroState("Dorrin_RPG_Mage_Attack06_Demo"), buttonState(&Attacks::Button, "button"),
    waitFor(0.9f), powerBurst(), spawn(&Attacks::Particle, &Attacks::Particle_position, 4), planeOn(),
    waitFor(0.5f), planeOff(), show(&Attacks::ballcanves),
};

// With no wait in the list, both copies and sounds start at the press, and no button is blocked.
constexpr std::array kRobotShoot{
    spawn(&Attacks::robot_atk, &Attacks::Shoot, 4), sound(&Attacks::Robot_fir),
    spawn(&Attacks::robot_atk, &Attacks::Shoot5, 4), sound(&Attacks::Robot_fir),
};

// Shares the Robot_fir source with kRobotShoot; the effect and the markers differ.
constexpr std::array kBallShoot{
    spawn(&Attacks::Ball_atk, &Attacks::bshoot1, 4), sound(&Attacks::Robot_fir),
    spawn(&Attacks::Ball_atk, &Attacks::bshoot2, 4), sound(&Attacks::Robot_fir),
};

// The button is blocked for 1 + 6 = 7 s, though the effect is gone at 2.5 s. The final true turns
// the copy to the hero's rotation.
constexpr std::array kSpecialAttack{
    disable(&Attacks::Rocket_btn), buttonState(&Attacks::Rocket_btn, "rocketanim"),
    heroState("Dorrin_RPG_Mage_Attack03_Demo"),
    waitFor(1), sound(&Attacks::special_attack_robot),
    spawn(&Attacks::Shakti, &Attacks::Particle_position2, 1.5f, true),
    waitFor(6), enable(&Attacks::Rocket_btn),
};

// The car's rocket itself comes from the vehicle gun bound to the same button.
constexpr std::array kCarRocket{
    hide(&Attacks::Car_Rocket_btn),
    waitFor(0.1f), sound(&Attacks::special_attack_robot),
    waitFor(0.5f), show(&Attacks::Car_Rocket_btn),
};

// The button is back at 0.6 s but the two copies last until 1.6 s, so copies from successive
// presses can be out together.
constexpr std::array kDroneRocket{
    hide(&Attacks::Drone_Rocket_btn),
    waitFor(0.1f), sound(&Attacks::special_attack_robot),
    spawn(&Attacks::Shakti, &Attacks::Drone_Rock, 1.5f, true),
    spawn(&Attacks::Shakti, &Attacks::Drone_Rock1, 1.5f, true),
    waitFor(0.5f), show(&Attacks::Drone_Rocket_btn),
};

// Keeps the drone move's timing, with its own button and markers.
constexpr std::array kDeerRocket{
    hide(&Attacks::Deer_ROCKER_BTN),
    waitFor(0.1f), sound(&Attacks::special_attack_robot),
    spawn(&Attacks::Shakti, &Attacks::Rocket_Deer, 1.5f, true),
    spawn(&Attacks::Shakti, &Attacks::Rocket_Deer1, 1.5f, true),
    waitFor(0.5f), show(&Attacks::Deer_ROCKER_BTN),
};

// The copy appears at 1.5 s and lasts until 5.5 s, well past the button's return at 3.0 s.
constexpr std::array kSpecialAttack2{
    disable(&Attacks::btn_power3), heroState("Dorrin_RPG_Mage_Combo01_All_Demo"),
    waitFor(1.5f), sound(&Attacks::special_attack_robot),
    spawn(&Attacks::Shakti1, &Attacks::Particle_position2, 4),
    waitFor(1.5f), enable(&Attacks::btn_power3),
};

// The canvas and ballshootbtn return at 1.6 s, but ball_power1 stays disabled until 2.6 s. Hiding
// and disabling are separate steps, so showing the canvas does not enable the buttons.
constexpr std::array kBallAttack{
    hide(&Attacks::ballcanves),
    AttackStep{.kind = K::AnimState, .animator = &Attacks::ball_anim, .state = "attack"},
    buttonState(&Attacks::Button3, "button"), disable(&Attacks::ball_power1), disable(&Attacks::ballshootbtn),
    waitFor(0.4f), sound(&Attacks::Ball_Power), spawn(&Attacks::firepartical, &Attacks::Particle_position3, 1),
    waitFor(1.2f), show(&Attacks::ballcanves), enable(&Attacks::ballshootbtn),
    waitFor(1), enable(&Attacks::ball_power1),
};

// The effect runs from 0.9 to 4.9 s; the button returns at 2.4 s.
constexpr std::array kSuperHeroPower1{
    disable(&Attacks::Super_Hero_btn), heroState("Dorrin_RPG_Mage_Skill02_Demo"),
    waitFor(0.9f), powerBurst(), spawn(&Attacks::Super_One, &Attacks::Super_One_Location, 4),
    waitFor(1.5f), enable(&Attacks::Super_Hero_btn),
};

// Names must be unique, because the search returns the first match. The size must equal the number
// of rows, or a spare one would become a move with an empty name and no steps.
constexpr std::array<AttackMove, 13> kMoves{{
    {"Power1", kPower1},
    {"power2", kPower2},
    {"power3", kPower3},
    {"power4", kPower4},
    {"Robot_shoot", kRobotShoot},
    {"Ball_shoot", kBallShoot},
    {"specialattack", kSpecialAttack},
    {"Car_Rocket", kCarRocket},
    {"Drone_Rocket", kDroneRocket},
    {"Deer_Rocket", kDeerRocket},
    {"specialattack2", kSpecialAttack2},
    {"ball_attack", kBallAttack},
    {"SuperHero_Power_1", kSuperHeroPower1},
}};

}  // namespace

// The span views static storage, so it stays valid for the whole run of the program.
std::span<const AttackMove> attackMoves() { return kMoves; }

const AttackMove* findAttackMove(std::string_view name) {
  // An exact, case-sensitive scan. The result points into kMoves itself and not at a copy, which
  // lets a running sequence hold on to it.
  for (const AttackMove& m : kMoves)
    if (m.name == name) return &m;
  return nullptr;
}

}  // namespace bolt::combat
