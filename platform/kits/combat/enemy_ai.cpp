/*
 * Decides on each think whether the enemy fights or patrols. seek() keeps the present target or
 * looks for a new one; a hero it returns goes to fight(), null leads to patrol(). target_ is the
 * hero being fought, while candidate_ and hero_ remember the last one looked up and its sheet, so
 * a hero out of range can be watched without a new search.
 */
#include "platform/kits/combat/enemy_ai.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/kits/combat/combatant.h"

namespace bolt::kits::combat {

void EnemyAI::start() {
  AiFighter::start();
  home_ = object().position();
  if (Combatant* s = sheet()) healthSeen_ = s->currentHealth();
  showAim(false);
}

void EnemyAI::onDisable() {
  AiFighter::onDisable();
  // A wind-up still waiting in aimAndFire() reads this flag when it resumes and ends without
  // firing.
  aiming_ = false;
  showAim(false);
}

Object* EnemyAI::seek() {
  const double now = engine().time().time;
  // A hit makes it look at once and take the hero from as far as it would keep it.
  bool struck = false;
  if (Combatant* s = sheet()) {
    const int h = s->currentHealth();
    // Health falling from 80 to 65 between two thinks is a hit; a rise from 65 to 80 only moves
    // the baseline. The initial -1 means no reading yet and cannot count as one.
    struck = healthSeen_ >= 0 && h < healthSeen_;
    healthSeen_ = h;
  }
  const float lose2 = loseRadius * loseRadius;
  if (Object* t = target_.get()) {
    if (t->activeInHierarchy() && t->tag() == targetTag && !defeated(hero_.get()) && flatDistance2(t->position()) <= lose2)
      return t;
    target_ = {};
  }
  // Looked up again now and then rather than kept: models are switched on and off and the
  // hero changes bodies, so the object tagged as the hero changes.
  if (struck || now >= nextLook_) {
    nextLook_ = now + lookInterval;
    Object* found = engine().findWithTag(targetTag);
    candidate_ = found ? found->ref() : ObjectRef{};
    if (hero_.owner() != candidate_) hero_.bind(found);
  }
  Object* c = candidate_.get();
  // Tested on every think, not just after a lookup, so a known hero who walks into range is
  // noticed without waiting for lookInterval.
  if (!c || !c->activeInHierarchy() || c->tag() != targetTag || defeated(hero_.get())) return nullptr;
  // With the default radii a hero 15 away goes unnoticed until a hit widens the limit from 12 to
  // 20.
  const float radius = struck ? loseRadius : detectRadius;
  if (flatDistance2(c->position()) > radius * radius) return nullptr;
  target_ = c->ref();
  return c;
}

void EnemyAI::think() {
  tidyShots();
  if (Object* t = seek()) {
    waitUntil_ = -1;
    fight(*t);
    return;
  }
  // A hero seen again later is flanked and covered from afresh.
  flanking_ = {};
  flankSide_ = 0;
  cover_ = {};
  patrol();
}

void EnemyAI::patrol() {
  constexpr float kArrived2 = 1.0f;
  if (patrolPoints.empty()) {
    if (flatDistance2(home_) > kArrived2) moveTo(home_);
    else standStill();
    return;
  }
  // Brings the index back in range if the list has shrunk. The empty list has already returned, so
  // this never divides by zero.
  patrolIndex_ %= patrolPoints.size();
  Object* point = patrolPoints[patrolIndex_].get();
  if (!point) {
    patrolIndex_ = (patrolIndex_ + 1) % patrolPoints.size();
    standStill();
    return;
  }
  if (flatDistance2(point->position()) > kArrived2) {
    moveTo(point->position());
    return;
  }
  standStill();
  const double now = engine().time().time;
  // Negative means no pause is running. Arriving at time 10 with patrolWait 2 sets 12, and the
  // first think from 12 on picks the next point.
  if (waitUntil_ < 0) {
    waitUntil_ = now + patrolWait;
  } else if (now >= waitUntil_) {
    waitUntil_ = -1;
    patrolIndex_ = (patrolIndex_ + 1) % patrolPoints.size();
  }
}

void EnemyAI::reflect() {
  AiFighter::reflectBase();
  Registry::get()
      .type<EnemyAI>("EnemyAI")
      .base<AiFighter>()
      .field("targetTag", &EnemyAI::targetTag)
      .field("detectRadius", &EnemyAI::detectRadius)
      .field("loseRadius", &EnemyAI::loseRadius)
      .field("lookInterval", &EnemyAI::lookInterval)
      .field("patrolPoints", &EnemyAI::patrolPoints)
      .field("patrolWait", &EnemyAI::patrolWait)
      .field("tactic", &EnemyAI::tactic)
      .field("flankOffset", &EnemyAI::flankOffset)
      .field("coverPoints", &EnemyAI::coverPoints)
      .field("coverTag", &EnemyAI::coverTag)
      .field("coverReach", &EnemyAI::coverReach)
      .field("coverStandOff", &EnemyAI::coverStandOff)
      .field("coverLeaveDistance", &EnemyAI::coverLeaveDistance)
      .field("shotTemplate", &EnemyAI::shotTemplate)
      .field("muzzle", &EnemyAI::muzzle)
      .field("aimMarker", &EnemyAI::aimMarker)
      .field("shotRange", &EnemyAI::shotRange)
      .field("shotDistance", &EnemyAI::shotDistance)
      .field("shotCooldown", &EnemyAI::shotCooldown)
      .field("shotWindUp", &EnemyAI::shotWindUp)
      .field("shotSpeed", &EnemyAI::shotSpeed)
      .field("shotLife", &EnemyAI::shotLife)
      .field("shotSpread", &EnemyAI::shotSpread)
      .field("closeQuarters", &EnemyAI::closeQuarters);
}

}  // namespace bolt::kits::combat
