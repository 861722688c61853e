/*
 * Turns the hero's touches into level progress. The trigger handlers go through takenByHero, which
 * accepts one touch per pick-up; they then remove the object and may raise the shared count NOK or
 * reveal a scene object. cageee is not told of any of this: it compares NOK with enemies_count on
 * every update, so the pick-ups and the cage meet only in those two counters.
 */
#include "world/objective_pickups.h"

#include "base/level_counters.h"
#include "base/scene_refs.h"
#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::world {

namespace {

/// True the first time the hero touches a pick-up; marks it taken.
bool takenByHero(const Component& other, bool& taken) {
  // A touch by anything not tagged "Player" leaves the flag unset, so it cannot use up the
  // pick-up.
  if (taken || other.object().tag() != "Player") return false;
  taken = true;
  return true;
}

}  // namespace

void keycatch::onTriggerEnter(Component& other) {
  if (!takenByHero(other, taken_)) return;
  object().destroy();
  if (Object* r = remote.get()) r->setActive(true);
}

void keycatch::reflect() { Registry::get().type<keycatch>("keycatch").field("remote", &keycatch::remote); }

void REMOTE::onTriggerEnter(Component& other) {
  if (!takenByHero(other, taken_)) return;
  base::LevelCounters::NOK += 1;
  object().destroy();
}

void REMOTE::reflect() { Registry::get().type<REMOTE>("REMOTE"); }

void keyy::onTriggerEnter(Component& other) {
  if (!takenByHero(other, taken_)) return;
  base::LevelCounters::NOK += 1;
  object().destroy();
}

void keyy::reflect() { Registry::get().type<keyy>("keyy"); }

void mapbox::onTriggerEnter(Component& other) {
  if (!takenByHero(other, taken_)) return;
  object().destroy();
  base::setShown(Enemies, true);
}

void mapbox::reflect() { Registry::get().type<mapbox>("mapbox").field("Enemies", &mapbox::Enemies); }

void cube_testing::onTriggerEnter(Component& other) {
  if (takenByHero(other, taken_)) object().destroy();
}

void cube_testing::reflect() { Registry::get().type<cube_testing>("cube_testing"); }

void cageee::update() {
  const bool reached = base::LevelCounters::NOK == base::LevelCounters::enemies_count;
  if (reached) base::setShown(cage, false);
  // freed_ holds the previous frame's answer: with a target of 3, counts of 2, 3, 3 play the state
  // once, on the first 3.
  if (reached && !freed_)
    if (anim::Animator* a = Animation.get()) a->Play(kFreedState);
  freed_ = reached;
}

void cageee::reflect() {
  Registry::get().type<cageee>("cageee").field("cage", &cageee::cage).field("Animation", &cageee::Animation);
}

}  // namespace bolt::world
