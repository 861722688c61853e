/*
 * Gives two trigger components one shared path: start() hides the referenced object, the first
 * entry by something tagged Player shows it and destroys the volume's object, and the operation
 * registered in reflect() hides it again. firepartical adds no behaviour and is only registered by
 * name.
 */
#include "combat/ability_unlock.h"

#include "base/scene_refs.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace bolt::combat {

namespace {

// Reveals `unlocked` once, when the hero walks in, and removes the volume.
void unlockOnHero(Component& volume, Component& other, ObjectRef unlocked, bool& taken) {
  if (taken || other.object().tag() != "Player") return;
  // Set before the destroy call, so a further trigger event that still reaches this volume stops
  // at the check above.
  taken = true;
  base::setShown(unlocked, true);
  volume.object().destroy();
}

}  // namespace

void fireAttack::start() { base::setShown(FireAttack, false); }
void fireAttack::onTriggerEnter(Component& other) { unlockOnHero(*this, other, FireAttack, taken_); }
void fireAttack::Fire_ATk() { base::setShown(FireAttack, false); }

void fireAttack::reflect() {
  Registry::get()
      .type<fireAttack>("fireAttack")
      .field("FireAttack", &fireAttack::FireAttack)
      .op("Fire_ATk", &fireAttack::Fire_ATk);
}

void attack::start() { base::setShown(E_Attack, false); }
void attack::onTriggerEnter(Component& other) { unlockOnHero(*this, other, E_Attack, taken_); }
void attack::Attack() { base::setShown(E_Attack, false); }

void attack::reflect() { Registry::get().type<attack>("attack").field("E_Attack", &attack::E_Attack).op("Attack", &attack::Attack); }

void firepartical::reflect() { Registry::get().type<firepartical>("firepartical"); }

}  // namespace bolt::combat
