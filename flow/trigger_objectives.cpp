/*
 * Turns the hero's trigger entries into mission progress: raising the kill counter, completing the
 * mission, or changing which objects are shown. Every handler ignores objects without the hero's
 * tag; some act at once, others hand the delayed part to a sequence that runs on after the handler
 * returns. Where a component has a list of candidates, `start` settles on one through
 * `base::heroEntry`, and the handlers and sequences then use just that reference.
 */
#include "flow/trigger_objectives.h"

#include "base/entries.h"
#include "base/level_counters.h"
#include "base/scene_refs.h"
#include "flow/game_handler.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/minimap/minimap.h"

namespace bolt::flow {

namespace {
// Compares the tag of the entering component's own object, so a child part of the hero counts only
// when it is tagged itself.
bool isHero(const Component& other) { return other.object().tag() == "Player"; }

// The trigger may sit on a child of the marked object; with no marker found, nothing happens.
void clearMarkerOf(Object& o) {
  if (kits::minimap::MiniMapMarker* m = kits::minimap::markerOnOrAbove(o)) m->clearTarget();
}
}  // namespace

void level4rem::onTriggerEnter(Component& other) {
  if (taken_ || !isHero(other)) return;
  taken_ = true;
  object().destroy();
  // The same counter that `Story::update` compares with its threshold, so a pickup counts there
  // like a kill.
  base::LevelCounters::NOK += 1;
}

void level4rem::reflect() { Registry::get().type<level4rem>("level4rem"); }

void Levelcondition3::start() { Man_Model = base::heroEntry(Man_Models, Man_Model); }

void Levelcondition3::onTriggerEnter(Component& other) {
  if (!isHero(other)) return;
  // Counted before the mission completes, so that whatever `MissionComplete` reads already
  // includes this delivery.
  base::LevelCounters::NOK += 1;
  if (GameHandler* g = Function.get())
    g->MissionComplete();
  else
    engine().log().print("Levelcondition3 on '{}': no level controller to complete the mission", object().name());
  base::setShown(Man_Model, false);
}

void Levelcondition3::reflect() {
  Registry::get()
      .type<Levelcondition3>("Levelcondition3")
      .field("Function", &Levelcondition3::Function)
      .field("Man_Models", &Levelcondition3::Man_Models)
      .field("Man_Model", &Levelcondition3::Man_Model);
}

void LevelCondition2::start() {
  Inside_Man = base::heroEntry(Inside_Mans, Inside_Man);
  player = base::heroEntry(Players, player);
  // A player without an animator leaves the scene's own `Player_Anim` in place.
  if (auto a = base::animatorOf(player); a.get()) Player_Anim = a;
}

void LevelCondition2::onTriggerEnter(Component& other) {
  if (!isHero(other)) return;
  if (anim::Animator* a = Player_Anim.get()) a->Play("PickUp_RH");
  clearMarkerOf(object());
  startSequence(pickUp());
}

Sequence LevelCondition2::pickUp() {
  co_await wait(0.5f);
  base::setShown(Inside_Man, true);
  base::setShown(Hospital_Location, true);
  object().setActive(false);  // ends this sequence, so it comes last
}

void LevelCondition2::reflect() {
  Registry::get()
      .type<LevelCondition2>("LevelCondition2")
      .field("Inside_Mans", &LevelCondition2::Inside_Mans)
      .field("Inside_Man", &LevelCondition2::Inside_Man)
      .field("Players", &LevelCondition2::Players)
      .field("player", &LevelCondition2::player)
      .field("Player_Anim", &LevelCondition2::Player_Anim)
      .field("Hospital_Location", &LevelCondition2::Hospital_Location);
}

void Level_Condition::onTriggerEnter(Component& other) {
  if (!isHero(other)) return;
  clearMarkerOf(object());
  // Passes a reference by value, since the sequence outlives this call and the object may be gone
  // 0.2 s later.
  startSequence(swap(other.object().ref()));
}

Sequence Level_Condition::swap(ObjectRef entered) {
  co_await wait(0.2f);
  base::setShown(entered, false);
  base::setShown(Enemy, true);
}

void Level_Condition::reflect() {
  Registry::get()
      .type<Level_Condition>("Level_Condition")
      .field("Enemy", &Level_Condition::Enemy)
      .field("C_To_R", &Level_Condition::C_To_R);
}

void mission_portal::start() {
  // The tagged exit wins over a `portal_position` set in the scene, which stands only when no
  // object has the tag.
  if (Object* exit = engine().findWithTag("new_position3")) portal_position = exit->ref();
  Robot = base::heroEntry(Robots, Robot);
  // `Animators` has no single field to fall back on, hence the empty reference; `portal_anim`
  // changes only if an animator is found.
  if (auto a = base::animatorOf(base::heroEntry(Animators, ObjectRef{})); a.get()) portal_anim = a;
}

void mission_portal::onTriggerEnter(Component& other) {
  if (jumping_ || !isHero(other)) return;
  jumping_ = true;
  if (anim::Animator* a = portal_anim.get()) a->Play("JumpForAttack");
  startSequence(jump());
}

// Counted from the entry: at 0.5 s the hero is hidden and the enemies appear, at 1.5 s the hero is
// back, at 2.0 s the marker goes and the portal accepts entries again.
Sequence mission_portal::jump() {
  co_await wait(0.5f);
  base::setShown(Robot, false);
  base::setShown(Enemies, true);
  co_await wait(1.0f);
  if (Object* robot = Robot.get()) {
    // Moved while still hidden, so the hero is not seen at the old place; without an exit it
    // reappears where it vanished.
    if (const Object* exit = portal_position.get()) robot->setPositionAndRotation(exit->position(), exit->rotation());
    robot->setActive(true);
  }
  co_await wait(0.5f);
  if (auto* m = object().get<kits::minimap::MiniMapMarker>()) m->clearTarget();
  // Cleared last: an entry caused by the hero reappearing inside a trigger volume within the last
  // half second is still ignored.
  jumping_ = false;
}

void mission_portal::reflect() {
  Registry::get()
      .type<mission_portal>("mission_portal")
      .field("portal_position", &mission_portal::portal_position)
      .field("Robot", &mission_portal::Robot)
      .field("Robots", &mission_portal::Robots)
      .field("portal_anim", &mission_portal::portal_anim)
      .field("Animators", &mission_portal::Animators)
      .field("Enemies", &mission_portal::Enemies);
}

void Player_Trig::onTriggerEnter(Component& other) {
  if (isHero(other)) base::setShown(Car_On_Btn, true);
}

// The tag matters on leaving too: otherwise any other object passing through would hide the button
// while the hero still stands there.
void Player_Trig::onTriggerExit(Component& other) {
  if (isHero(other)) base::setShown(Car_On_Btn, false);
}

void Player_Trig::reflect() {
  Registry::get().type<Player_Trig>("Player_Trig").field("Car_On_Btn", &Player_Trig::Car_On_Btn);
}

}  // namespace bolt::flow
