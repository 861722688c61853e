/*
 * Changes the hero's health on contact: one component is a pick-up that restores it, the other
 * takes hits from attack colliders and reports death.
 */
#include "combat/heal_pickups.h"

#include "combat/status.h"
#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

namespace {

// The collider may sit on a child of the hero, so the parents are searched when the object itself
// has no status.
StatusC* statusOf(Object& o) {
  if (auto* s = o.get<StatusC>()) return s;
  return o.getInParent<StatusC>();
}

}  // namespace

void heathPlus::onTriggerEnter(Component& other) {
  Object& hero = other.object();
  if (taken_ || hero.tag() != "Player") return;
  StatusC* s = statusOf(hero);
  // Without a status the pick-up is not used up and stays for a later touch.
  if (!s) return;
  taken_ = true;
  // Assigned, not added: health ends at kHealedHealth whatever it was.
  s->health = kHealedHealth;
  object().destroy();
}

void heathPlus::reflect() { Registry::get().type<heathPlus>("heathPlus"); }

void parical_health::start() {
  if (auto* s = object().get<StatusC>()) status_ = s;
  if (auto* a = object().getInChildren<anim::Animator>(true)) animator_ = a;
}

void parical_health::onTriggerEnter(Component& other) {
  if (other.object().tag() != "E_Plane") return;
  StatusC* s = status_.get();
  if (!s) return;
  s->health -= kAttackColliderDamage;
  if (anim::Animator* a = animator_.get()) a->Play("KB_Hit_m_LowLeft_Weak");
  // deathCheck lets Death run once, though later hits still lower health.
  if (s->health <= 0 && deathCheck) {
    deathCheck = false;
    s->Death();
  }
}

void parical_health::reflect() {
  Registry::get().type<parical_health>("parical_health").field("deathCheck", &parical_health::deathCheck);
}

}  // namespace bolt::combat
