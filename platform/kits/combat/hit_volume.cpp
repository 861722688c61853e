/*
 * Rolls a hit's damage once, when the volume is armed, and hands that same amount to each
 * character it strikes. A touch goes through strike(), which keeps the once-per-activation and
 * single-hit rules, and then deal(), which checks side and sheet, applies the damage and shows the
 * result. ExplosionDamage() calls deal() directly for everyone in its radius. An empty answer from
 * deal() means nothing was hit, and both callers rely on that.
 */
#include "platform/kits/combat/hit_volume.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/combatant.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"

namespace bolt::kits::combat {

// With attack 50, a drawn R2 of 10 and an R1 of 110, the amount is 110 * 60 / 100 = 66, or 132 on
// a critical. Reordering the draws would change the results of a given random sequence.
ArmedDamage armDamage(Random& rng, const HitRoll& roll) {
  const int r2 = rng.range(roll.minDamage, roll.maxDamage);
  const int r1 = rng.range(100 - roll.variance, 100 + roll.variance);
  ArmedDamage out;
  // 64-bit product: a large attack times a large variance must not wrap before the division.
  out.amount = static_cast<int>(static_cast<long long>(r1) * (roll.attack + r2) / 100);
  if (roll.canCrit && rng.range(0, 100) <= std::min(roll.criticalChance, 100)) {
    out.critical = true;
    out.amount *= 2;
  }
  return out;
}

// The spans view static arrays, so they stay valid after the call and whatever later happens to
// the caller's tag string.
std::span<const std::string_view> strikableTags(std::string_view shooterTag) {
  static constexpr std::string_view kByPlayer[] = {"Enemy"};
  static constexpr std::string_view kByEnemy[] = {"Player", "Ally"};
  if (shooterTag == "Player") return kByPlayer;
  if (shooterTag == "Enemy") return kByEnemy;
  return {};
}

bool canStrike(std::string_view shooterTag, std::string_view targetTag) {
  const std::span<const std::string_view> tags = strikableTags(shooterTag);
  return std::find(tags.begin(), tags.end(), targetTag) != tags.end();
}

void HitVolume::start() {
  // An amount set before the start (by the scene, or copied from a parent projectile) stands.
  if (!armed_ && totalDamage == 0) arm();
  if (lifetime > 0) engine().destroyAfter(&object(), lifetime);
}

void HitVolume::onEnable() {
  resetTargets();
  if (armOnEnable) arm();
}

int HitVolume::arm() {
  HitRoll roll{.minDamage = minDamage, .maxDamage = maxDamage, .variance = variance,
               .criticalChance = criticalChance, .canCrit = shooterTag == "Player"};
  Object* s = shooter.get();
  // With no shooter, or one without a sheet, attack stays 0 and the amount comes from minDamage
  // and maxDamage alone.
  if (Combatant* c = s ? combatantOf(*s) : nullptr) roll.attack = c->attackPower(magic, shooterTag == "Player");
  const ArmedDamage d = armDamage(engine().random(), roll);
  totalDamage = d.amount;
  critical = d.critical;
  // Set even when the roll comes to 0, so start() does not roll a second time.
  armed_ = true;
  return totalDamage;
}

int HitVolume::armFrom(Object* newShooter) {
  shooter = newShooter ? newShooter->ref() : ObjectRef{};
  // A shooter with another tag, or null, leaves the side as it was; the shooter reference is
  // replaced either way.
  if (newShooter && (newShooter->tag() == "Player" || newShooter->tag() == "Enemy")) shooterTag = newShooter->tag();
  return arm();
}

void HitVolume::resetTargets() {
  struck_.clear();
  spent_ = false;
}

void HitVolume::onTriggerEnter(Component& other) {
  if (!spent_) strike(other.object());
}

physics::ContactInterest::Tags HitVolume::contactTags() const {
  // The exact type is compared because a derived class may react to touches that this side filter
  // would hide from it.
  if (typeid(*this) != typeid(HitVolume)) return {};
  return {.any = false, .tags = strikableTags(shooterTag)};
}

std::string HitVolume::strike(Object& target) {
  if (spent_ || std::find(struck_.begin(), struck_.end(), target.ref()) != struck_.end()) return {};
  std::string answer = deal(target);
  // Nothing is recorded for a wall, an ally or a corpse, so a bullet passing one is not used up. A
  // refusal is a non-empty answer and is recorded, so hitCount() rises for a guarded hit too, and
  // EnemyAI::tidyShots() then removes the shot.
  if (answer.empty()) return answer;
  struck_.push_back(target.ref());
  if (singleHit) spent_ = true;
  return answer;
}

// Looks at neither spent_ nor struck_, so a blast can also hit someone the volume has already
// touched, and its hits do not show in hitCount().
std::string HitVolume::deal(Object& target) {
  if (!canStrike(shooterTag, target.tag())) return {};
  Combatant* sheet = combatantOf(target);
  if (!sheet || sheet->isDead()) return {};
  std::string answer = sheet->takeHit(totalDamage, element, magic);
  const bool refused = isRefusal(answer);
  if (showPopup) showDamagePopup(target, answer, critical && !refused, damagePopup);
  if (!refused && !hitEffect.empty())
    data::spawn(engine(), hitEffect, target.position() + Vec3(0, 1, 0), target.rotation());
  return answer;
}

int HitVolume::ExplosionDamage() {
  const Vec3 centre = object().position();
  // Spawned ahead of the world check, so the explosion is seen even when no physics world exists
  // to find targets.
  if (!bombHit.bombEffect.empty()) data::spawn(engine(), bombHit.bombEffect, centre, Quat(1, 0, 0, 0));
  physics::PhysicsWorld* world = physics::worldOf(engine());
  if (!world) {
    engine().log().print("HitVolume {}: no physics world for the explosion", object().path());
    return 0;
  }
  // A character with several colliders shows up once per collider; each character takes one
  // hit. The refs are gathered first because a hit may spawn effects that change the world.
  std::vector<ObjectRef> targets;
  for (physics::Collider* c : world->overlapSphere(centre, bombHit.bombRadius)) {
    const ObjectRef r = c->object().ref();
    if (std::find(targets.begin(), targets.end(), r) == targets.end()) targets.push_back(r);
  }
  int hits = 0;
  // Each ref is resolved only when its turn comes, since an earlier hit may have removed that
  // object. Refused hits are counted as well, because their answer is not empty.
  for (ObjectRef r : targets)
    if (Object* o = r.get(); o && !deal(*o).empty()) ++hits;
  return hits;
}

void HitVolume::reflect() {
  Registry::get()
      .record<BombHit>("BombHit")
      .field("enable", &BombHit::enable)
      .field("bombEffect", &BombHit::bombEffect)
      .field("bombRadius", &BombHit::bombRadius);
  Registry::get()
      .type<HitVolume>("HitVolume")
      .field("shooter", &HitVolume::shooter)
      .field("shooterTag", &HitVolume::shooterTag)
      .field("magic", &HitVolume::magic)
      .field("element", &HitVolume::element)
      .field("minDamage", &HitVolume::minDamage)
      .field("maxDamage", &HitVolume::maxDamage)
      .field("variance", &HitVolume::variance)
      .field("criticalChance", &HitVolume::criticalChance)
      .field("totalDamage", &HitVolume::totalDamage)
      .field("critical", &HitVolume::critical)
      .field("singleHit", &HitVolume::singleHit)
      .field("armOnEnable", &HitVolume::armOnEnable)
      .field("lifetime", &HitVolume::lifetime)
      .field("hitEffect", &HitVolume::hitEffect)
      .field("bombHit", &HitVolume::bombHit)
      .field("damagePopup", &HitVolume::damagePopup)
      .field("showPopup", &HitVolume::showPopup)
      .op("arm", &HitVolume::arm)
      .op("armFrom", &HitVolume::armFrom)
      .op("resetTargets", &HitVolume::resetTargets)
      .op("ExplosionDamage", &HitVolume::ExplosionDamage)
      .op("explodeOnImpact", &HitVolume::explodeOnImpact);
}

}  // namespace bolt::kits::combat
