/*
 * Keeps one character's numbers and turns hits into defeats and experience into levels.
 * CalculateStatus derives the attack, health, mana and resistance totals from base values and
 * bonuses, so it has to run again after any of those change. Both damage methods choose a defence
 * and pass through hit(), which calls Death() when health reaches 0. gainEXP() leads to LevelUp(),
 * which repeats levelOnce() until the experience left is below the next threshold.
 */
#include "combat/status.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/level_counters.h"
#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/kits/combat/window_manager.h"

namespace bolt::combat {

namespace {

// Holds at the int limits instead of wrapping: 2147483647 + 5 stays 2147483647. The caller must
// already have done the sum in 64 bits.
int clampToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Remains, the fall effect and the coin stand at this world height wherever the character fell.
constexpr float kDropHeight = 1.5f;
constexpr float kDeathEffectLife = 2.0f;
// Far beyond any real gain; only a scene with a broken experience curve gets there.
constexpr int kMaxLevelsPerGain = 1000;

}  // namespace

// An empty characterName keeps the object's own name. The totals are worked out afresh, whatever
// values the scene gave them.
void StatusC::start() {
  if (!characterName.empty()) object().setName(characterName);
  CalculateStatus();
}

// addAtk and addMatk are results, overwritten here, unlike addDef and addMdef, which are inputs to
// the damage methods. With atk 10, buffAtk 5 and weaponAtk 8, addAtk is 23. Nothing accumulates,
// so a repeated call gives the same totals.
void StatusC::CalculateStatus() {
  addAtk = clampToInt(int64_t{atk} + buffAtk + weaponAtk);
  addMatk = clampToInt(int64_t{matk} + buffMatk + weaponMatk);
  totalMaxHealth = clampToInt(int64_t{maxHealth} + addHP);
  totalMaxMana = clampToInt(int64_t{maxMana} + addMP);
  // A lower maximum cuts health, but a higher one does not heal: 120 under a total of 100 becomes
  // 100, while 80 under 150 stays 80.
  if (health >= totalMaxHealth) health = totalMaxHealth;
  if (mana >= totalMaxMana) mana = totalMaxMana;
  totalResist.poisonResist = clampToInt(int64_t{statusResist.poisonResist} + eqResist.poisonResist);
  totalResist.silenceResist = clampToInt(int64_t{statusResist.silenceResist} + eqResist.silenceResist);
  totalResist.webResist = clampToInt(int64_t{statusResist.webResist} + eqResist.webResist);
  totalResist.stunResist = clampToInt(int64_t{statusResist.stunResist} + eqResist.stunResist);
}

std::string StatusC::OnDamage(int amount, int element) {
  // With the flag set, the amount comes back as text and no health is lost.
  if (dead) return std::to_string(amount);
  return hit(amount, element, clampToInt(int64_t{def} + addDef + buffDef));
}

std::string StatusC::OnMagicDamage(int amount, int element) {
  if (dead) return std::to_string(amount);
  return hit(amount, element, clampToInt(int64_t{mdef} + addMdef + buffMdef));
}

// Refusals are tested before any arithmetic, and the first that applies names the answer: a
// character both dodging and immortal reports "Evaded".
std::string StatusC::hit(int amount, int element, int defence) {
  if (dodge) return "Evaded";
  if (immortal) return "Invulnerable";
  if (block) return "Guard";
  // The test for more than 0 is needed because a draw of 0 would otherwise guard a character whose
  // autoGuard is 0. It also saves the draw.
  if (hiddenStatus.autoGuard > 0 && engine().random().range(0, 100) <= hiddenStatus.autoGuard) return "Guard";

  // The list's own length counts too, as scene data may make it shorter than kElementCount: with
  // three entries, element 4 is taken as element 0.
  if (element < 0 || element >= kElementCount || static_cast<size_t>(element) >= elementEffective.size()) {
    engine().log().print("{}: element {} is not one of 0-{}; the hit counts as element 0", object().path(), element,
                         kElementCount - 1);
    element = 0;
  }
  // A sheet whose scene data left the list empty takes every element in full.
  const int64_t percent = elementEffective.empty() ? 100 : elementEffective[static_cast<size_t>(element)].effective;
  // In 64 bits: scene numbers are outside input, and neither the difference nor the product may wrap.
  const int64_t reduced =
      std::clamp<int64_t>(int64_t{amount} - defence, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  // Both factors fit in an int, so the product fits in 64 bits.
  const int64_t scaled = reduced * percent;
  // A hit that gets this far costs at least 1 point, even when defence exceeds the amount or the
  // percentage is 0. Amount 50 against defence 20 at 150 percent gives 30 * 150 = 4500, so 45;
  // amount 10 against defence 30 gives 1.
  const int damage = scaled >= 100 ? clampToInt(scaled / 100) : 1;

  const int64_t left = int64_t{health} - damage;
  health = left > 0 ? static_cast<int>(left) : 0;
  // Death() runs to its end before the caller receives the damage text.
  if (health == 0) Death();
  return std::to_string(damage);
}

// The caps are the totals from CalculateStatus, not maxHealth and maxMana: 90 healed by 30 under a
// total of 100 ends at 100.
void StatusC::Heal(int hp, int mp) {
  health = static_cast<int>(std::min<int64_t>(int64_t{health} + hp, totalMaxHealth));
  mana = static_cast<int>(std::min<int64_t>(int64_t{mana} + mp, totalMaxMana));
}

// Carries out the consequences of a defeat. It does not set `dead`; isDead() answers from the
// health, which hit() has already brought to 0.
void StatusC::Death() {
  if (inDeath_) {
    engine().log().print("{}: sendMsgWhenDead \"{}\" leads back into Death; ignored", object().path(), sendMsgWhenDead);
    return;
  }
  inDeath_ = true;
  Object& self = object();
  Engine& e = engine();

  if (self.tag() == "Enemy") {
    // EnemeyDead makes one enemy count as one kill, even if Death() runs for it again.
    if (!EnemeyDead) {
      ++base::LevelCounters::NOK;
      EnemeyDead = true;
    }
    e.log().info("Kills: {}", base::LevelCounters::NOK);
    base::LevelCounters::Kill_Check = true;
    base::OneByOneShared::condition = true;
    // The steps below still use the object for its message, position and rotation, so they rely on
    // destroy() not freeing it at once.
    self.destroy();
  }
  // A fallen player raises these shared flags but is not destroyed here.
  if (self.tag() == "Player") {
    base::LevelCounters::PlayerDead = true;
    base::LevelCounters::Robot_Death = true;
  }
  if (!sendMsgWhenDead.empty()) self.sendMessage(sendMsgWhenDead);
  if (self.tag() == "Player")
    if (auto* windows = self.get<kits::combat::WindowManager>()) windows->closeAll();

  // The effect and the coin depend on deathBody as well: without it, neither appears.
  if (!deathBody.empty()) {
    data::spawn(e, deathBody, self.position(), self.rotation());
    const Vec3 at = self.position();
    // The body takes the character's own position; only the effect and the coin use the fixed
    // height. A fall at (4, 7, 2) puts them at (4, 1.5, 2).
    Position = Vec3(at.x, kDropHeight, at.z);
    const Quat none{1, 0, 0, 0};
    // Only the effect is given a time to go; no removal is arranged here for the body or the coin.
    if (Object* effect = data::spawn(e, Death_partical, Position, none)) e.destroyAfter(effect, kDeathEffectLife);
    data::spawn(e, Coins, Position, none);
  } else {
    e.log().info("This Object didn't assign the Death Body");
  }
  // Cleared so that a character brought back can fall again.
  inDeath_ = false;
}

// The surplus above the threshold carries over: 90 of 100 plus 30 makes 120, so LevelUp receives
// 20.
void StatusC::gainEXP(int gain) {
  exp = clampToInt(int64_t{exp} + gain);
  if (exp >= maxExp) LevelUp(exp - maxExp);
}

// Called directly, it grants at least one level whatever the experience, and `exp` becomes
// remainingEXP.
void StatusC::LevelUp(int remainingEXP) {
  levelOnce(remainingEXP);
  // The chain of the closing gainEXP(0), as a loop: a large gain climbs several levels, and a
  // scene whose maxExp never grows (0 or 1) cannot recurse or spin without end.
  int levels = 1;
  // From level 1 with 0 of 100, a gain of 300 gives level 2 with 200 of 125, then level 3 with 75
  // of 156, where the loop ends.
  while (exp >= maxExp) {
    // A maxExp of 1 stays 1 after the growth step, so only the level count ends that climb. The
    // experience not yet used stays in `exp`.
    if (maxExp <= 0 || levels >= kMaxLevelsPerGain) {
      engine().log().print("{}: stopped levelling at level {} (maxExp {}, exp {})", object().path(), level, maxExp,
                           exp);
      return;
    }
    levelOnce(exp - maxExp);
    ++levels;
  }
}

void StatusC::levelOnce(int remainingEXP) {
  level = clampToInt(int64_t{level} + 1);
  exp = remainingEXP;
  statusPoint = clampToInt(int64_t{statusPoint} + 5);
  skillPoint = clampToInt(int64_t{skillPoint} + 1);
  maxHealth = clampToInt(int64_t{maxHealth} + 20);
  // Grows by a quarter, rounded down: 100, 125, 156. The product is taken wide because an int
  // would overflow once maxExp passed about 17 million.
  maxExp = clampToInt(int64_t{maxExp} * 125 / 100);
  maxMana = clampToInt(int64_t{maxMana} + 10);
  CalculateStatus();
  // Refilled after CalculateStatus, so that health and mana reach the new totals and not those of
  // the level before.
  health = totalMaxHealth;
  mana = totalMaxMana;
}

// With `total`, the answer is the sum CalculateStatus last stored, so a bonus changed since then
// does not show yet.
int StatusC::attackPower(bool magic, bool total) const {
  if (total) return magic ? addMatk : addAtk;
  return magic ? matk : atk;
}

void StatusC::reflect() {
  Registry& r = Registry::get();
  // The records go in before StatusC, whose fields use them.
  r.record<elem>("elem").field("elementName", &elem::elementName).field("effective", &elem::effective);
  r.record<Resist>("Resist")
      .field("poisonResist", &Resist::poisonResist)
      .field("silenceResist", &Resist::silenceResist)
      .field("webResist", &Resist::webResist)
      .field("stunResist", &Resist::stunResist);
  r.record<HiddenStat>("HiddenStat")
      .field("doubleJump", &HiddenStat::doubleJump)
      .field("drainTouch", &HiddenStat::drainTouch)
      .field("autoGuard", &HiddenStat::autoGuard)
      .field("mpReduce", &HiddenStat::mpReduce);
  r.type<StatusC>("StatusC")
      .field("characterName", &StatusC::characterName)
      .field("characterId", &StatusC::characterId)
      .field("level", &StatusC::level)
      .field("atk", &StatusC::atk)
      .field("def", &StatusC::def)
      .field("matk", &StatusC::matk)
      .field("mdef", &StatusC::mdef)
      .field("exp", &StatusC::exp)
      .field("maxExp", &StatusC::maxExp)
      .field("maxHealth", &StatusC::maxHealth)
      .field("Death_partical", &StatusC::Death_partical)
      .field("Position", &StatusC::Position)
      .field("Coins", &StatusC::Coins)
      .field("totalMaxHealth", &StatusC::totalMaxHealth)
      .field("health", &StatusC::health)
      .field("maxMana", &StatusC::maxMana)
      .field("totalMaxMana", &StatusC::totalMaxMana)
      .field("mana", &StatusC::mana)
      .field("statusPoint", &StatusC::statusPoint)
      .field("skillPoint", &StatusC::skillPoint)
      .field("dead", &StatusC::dead)
      .field("immortal", &StatusC::immortal)
      .field("mainModel", &StatusC::mainModel)
      .field("addAtk", &StatusC::addAtk)
      .field("addDef", &StatusC::addDef)
      .field("addMatk", &StatusC::addMatk)
      .field("addMdef", &StatusC::addMdef)
      .field("addHP", &StatusC::addHP)
      .field("addMP", &StatusC::addMP)
      .field("deathBody", &StatusC::deathBody)
      .field("spawnPointName", &StatusC::spawnPointName)
      .field("buffAtk", &StatusC::buffAtk)
      .field("buffDef", &StatusC::buffDef)
      .field("buffMatk", &StatusC::buffMatk)
      .field("buffMdef", &StatusC::buffMdef)
      .field("weaponAtk", &StatusC::weaponAtk)
      .field("weaponMatk", &StatusC::weaponMatk)
      .field("poison", &StatusC::poison)
      .field("silence", &StatusC::silence)
      .field("web", &StatusC::web)
      .field("stun", &StatusC::stun)
      .field("freeze", &StatusC::freeze)
      .field("dodge", &StatusC::dodge)
      .field("brave", &StatusC::brave)
      .field("barrier", &StatusC::barrier)
      .field("mbarrier", &StatusC::mbarrier)
      .field("faith", &StatusC::faith)
      .field("block", &StatusC::block)
      .field("poisonEffect", &StatusC::poisonEffect)
      .field("silenceEffect", &StatusC::silenceEffect)
      .field("stunEffect", &StatusC::stunEffect)
      .field("webbedUpEffect", &StatusC::webbedUpEffect)
      .field("stunAnimation", &StatusC::stunAnimation)
      .field("webbedUpAnimation", &StatusC::webbedUpAnimation)
      .field("elementEffective", &StatusC::elementEffective)
      .field("statusResist", &StatusC::statusResist)
      .field("eqResist", &StatusC::eqResist)
      .field("totalResist", &StatusC::totalResist)
      .field("hiddenStatus", &StatusC::hiddenStatus)
      .field("useStateAnimator", &StatusC::useStateAnimator)
      .field("sendMsgWhenDead", &StatusC::sendMsgWhenDead)
      .field("canControl", &StatusC::canControl)
      .field("EnemeyDead", &StatusC::EnemeyDead)
      .op("CalculateStatus", &StatusC::CalculateStatus)
      .op("OnDamage", &StatusC::OnDamage)
      .op("OnMagicDamage", &StatusC::OnMagicDamage)
      .op("Heal", &StatusC::Heal)
      .op("Death", &StatusC::Death)
      .op("gainEXP", &StatusC::gainEXP)
      .op("LevelUp", &StatusC::LevelUp)
      .op("ApplyAbnormalStat", &StatusC::ApplyAbnormalStat)
      .op("OnPoison", &StatusC::OnPoison)
      .op("OnSilence", &StatusC::OnSilence)
      .op("OnStun", &StatusC::OnStun)
      .op("OnWebbedUp", &StatusC::OnWebbedUp)
      .op("ApplyBuff", &StatusC::ApplyBuff)
      .op("OnBarrier", &StatusC::OnBarrier)
      .op("OnMagicBarrier", &StatusC::OnMagicBarrier)
      .op("OnBrave", &StatusC::OnBrave)
      .op("OnFaith", &StatusC::OnFaith)
      .op("GuardUp", &StatusC::GuardUp)
      .op("GuardBreak", &StatusC::GuardBreak);
}

}  // namespace bolt::combat
