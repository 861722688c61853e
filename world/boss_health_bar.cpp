/*
 * Drives the boss bar by polling. Each update asks boss() for the current fighter, switches the
 * bar only when its visibility has to change, and refreshes fill and name while the boss lives.
 * The found boss is kept in boss_, so the tag search runs only when that reference no longer
 * yields an active boss.
 */
#include "world/boss_health_bar.h"

#include "base/scene_refs.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/kits/combat/ai_fighter.h"
#include "platform/kits/combat/combatant.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "world/boss_attacks.h"

namespace bolt::world {

void BossHealthBar::start() {
  base::setShown(bar, false);
  shown_ = false;
}

BossAttacks* BossHealthBar::boss() {
  if (Object* known = boss_.get(); known && known->activeInHierarchy())
    if (auto* attacks = known->get<BossAttacks>()) return attacks;
  boss_ = {};
  const double now = engine().time().time;
  // Limits the tag search: with lookInterval 0.5, a search at 10.0 s that finds nothing makes
  // calls return null until 10.5 s.
  if (now < nextLook_) return nullptr;
  nextLook_ = now + lookInterval;
  for (Object* o : engine().findAllWithTag("Enemy"))
    if (auto* attacks = o->get<BossAttacks>(); attacks && o->activeInHierarchy()) {
      boss_ = o->ref();
      return attacks;
    }
  return nullptr;
}

void BossHealthBar::update() {
  BossAttacks* attacks = boss();
  // A defeated boss still active in the scene counts as not alive, so the bar hides.
  const bool alive = attacks && !kits::combat::defeated(kits::combat::combatantOf(attacks->object()));
  if (alive != shown_) {
    base::setShown(bar, alive);
    shown_ = alive;
  }
  if (!alive) return;
  if (ui::Image* image = fill.get()) image->fillAmount = attacks->healthShare();
  base::setLabel(label, attacks->bossName);
}

void BossHealthBar::reflect() {
  Registry::get()
      .type<BossHealthBar>("BossHealthBar")
      .field("bar", &BossHealthBar::bar)
      .field("fill", &BossHealthBar::fill)
      .field("label", &BossHealthBar::label)
      .field("lookInterval", &BossHealthBar::lookInterval);
}

}  // namespace bolt::world
