/*
 * Each time `think()` runs it settles on one goal, in fixed order: return to a master too far
 * away, fight a foe, follow the master, or stand still without one. Master and foe are held by
 * reference between frames, and scene searches for either wait out `lookInterval`. Walking, taking
 * a place around the foe and striking are left to `AiFighter`.
 */
#include "platform/kits/combat/companion_ai.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/kits/combat/combatant.h"
#include "platform/kits/combat/global_conditions.h"
#include "platform/nav/nav_agent.h"

namespace bolt::kits::combat {

Object* CompanionAI::findMaster() {
  if (Object* m = master.get()) return m;
  const double now = engine().time().time;
  if (now < nextMasterLook_) return nullptr;
  nextMasterLook_ = now + lookInterval;
  Object* m = GlobalConditions::mainPlayer.get();
  if (!m) m = engine().findWithTag("Player");
  if (m) master = m->ref();
  return m;
}

bool CompanionAI::fightable(Object& enemy, const Object* lead) const {
  if (!enemy.activeInHierarchy() || enemy.pendingRemoval() || enemy.tag() != enemyTag) return false;
  if (flatDistance2(enemy.position()) > guardRadius * guardRadius) return false;
  // Without a master the leash does not apply, and only the guard radius around the companion
  // limits a fight.
  if (!lead) return true;
  const Vec3 d = enemy.position() - lead->position();
  return d.x * d.x + d.z * d.z <= leashDistance * leashDistance;
}

Object* CompanionAI::pickFoe(const Object* lead) {
  // The held foe is kept even when another comes nearer. If it is lost before the next look is
  // due, the answer is null and the companion goes back to following.
  if (Object* f = foe_.get(); f && fightable(*f, lead) && !defeated(foeSheet_.get())) return f;
  foe_ = {};
  const double now = engine().time().time;
  if (now < nextLook_) return nullptr;
  nextLook_ = now + lookInterval;
  Object* best = nullptr;
  float bestD2 = 0;
  for (Object* e : engine().findAllWithTag(enemyTag)) {
    if (!fightable(*e, lead)) continue;
    const Combatant* s = combatantOf(*e);
    if (!s || defeated(s)) continue;
    const float d2 = flatDistance2(e->position());
    if (!best || d2 < bestD2) {
      best = e;
      bestD2 = d2;
    }
  }
  if (best) {
    foe_ = best->ref();
    foeSheet_.bind(best);
  }
  return best;
}

void CompanionAI::returnTo(Object& lead) {
  const Vec3 beside = lead.position() - lead.forward() * followDistance;
  nav::NavAgent* a = agent();
  // Off the mesh behind the master (a wall, a ledge): its own spot is walkable if it stood there.
  if (!a || (!a->warp(beside) && !a->warp(lead.position()))) object().setPosition(lead.position());
  ++teleports_;
  // Forgetting the foe stops the companion from running straight back to the fight it was pulled
  // out of.
  foe_ = {};
  following_ = false;
  standStill();
}

void CompanionAI::think() {
  Object* lead = findMaster();
  if (lead && flatDistance2(lead->position()) > teleportDistance * teleportDistance) {
    returnTo(*lead);
    return;
  }
  if (Object* f = pickFoe(lead)) {
    following_ = false;
    engage(*f);
    return;
  }
  if (!lead) {
    standStill();
    return;
  }
  // Starts after the master a little past the follow distance, so a master shuffling at the
  // edge does not make it start and stop every frame.
  const float d2 = flatDistance2(lead->position());
  const float resume = followDistance + 1.0f;
  // With `followDistance` 2.5 it sets off beyond 3.5 and halts at 2.5; at 3.0 it goes on with
  // whatever it was doing.
  following_ = following_ ? d2 > followDistance * followDistance : d2 > resume * resume;
  if (following_) moveTo(lead->position());
  else standStill();
}

void CompanionAI::reflect() {
  AiFighter::reflectBase();
  Registry::get()
      .type<CompanionAI>("CompanionAI")
      .base<AiFighter>()
      .field("master", &CompanionAI::master)
      .field("followDistance", &CompanionAI::followDistance)
      .field("teleportDistance", &CompanionAI::teleportDistance)
      .field("guardRadius", &CompanionAI::guardRadius)
      .field("leashDistance", &CompanionAI::leashDistance)
      .field("enemyTag", &CompanionAI::enemyTag)
      .field("lookInterval", &CompanionAI::lookInterval);
}

}  // namespace bolt::kits::combat
