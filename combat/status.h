#pragma once
// StatusC: the status sheet of every fighting character, and where damage becomes a defeat.
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/types.h"
#include "platform/kits/combat/combatant.h"

namespace bolt::combat {

/// Level, attack, defence, health, mana, timed buffs, ailments and element weaknesses of one
/// character (hero form, enemy, pet or ally). The timed buffs, ailments and guard are engine
/// sequences on the character's object; each owns its flag and clears it when it ends, also
/// when it is cut short by the object going inactive.
class StatusC : public Component, public kits::combat::Combatant {
 public:
  /// The percentage of damage of one element the character takes.
  struct elem {
    std::string elementName;
    int effective = 100;
  };
  /// Ailment resistances in percent; 100 or more is immunity.
  struct Resist {
    int poisonResist = 0;
    int silenceResist = 0;
    int webResist = 0;
    int stunResist = 0;
  };
  /// Passive abilities; only `autoGuard` (the chance in percent of blocking on its own) is read here.
  struct HiddenStat {
    bool doubleJump = false;
    int drainTouch = 0;
    int autoGuard = 0;
    int mpReduce = 0;
  };

  static constexpr int kElementCount = 5;

  std::string characterName;
  int characterId = 0;
  int level = 1;
  int atk = 0;
  int def = 0;
  int matk = 0;
  int mdef = 0;
  int exp = 0;
  int maxExp = 100;
  int maxHealth = 100;
  TemplateRef Death_partical;
  Vec3 Position{0};
  TemplateRef Coins;
  int totalMaxHealth = 100;
  int health = 100;
  int maxMana = 100;
  int totalMaxMana = 100;
  int mana = 100;
  int statusPoint = 0;
  int skillPoint = 0;
  bool dead = false;
  bool immortal = false;
  ObjectRef mainModel;
  int addAtk = 0;
  int addDef = 0;
  int addMatk = 0;
  int addMdef = 0;
  int addHP = 0;
  int addMP = 0;
  TemplateRef deathBody;
  std::string spawnPointName;
  int buffAtk = 0;
  int buffDef = 0;
  int buffMatk = 0;
  int buffMdef = 0;
  int weaponAtk = 0;
  int weaponMatk = 0;
  bool poison = false;
  bool silence = false;
  bool web = false;
  bool stun = false;
  bool freeze = false;
  bool dodge = false;
  bool brave = false;
  bool barrier = false;
  bool mbarrier = false;
  bool faith = false;
  bool block = false;
  TemplateRef poisonEffect;
  TemplateRef silenceEffect;
  TemplateRef stunEffect;
  TemplateRef webbedUpEffect;
  ClipRef stunAnimation;
  ClipRef webbedUpAnimation;
  std::vector<elem> elementEffective = std::vector<elem>(kElementCount);
  Resist statusResist;
  Resist eqResist;
  Resist totalResist;
  HiddenStat hiddenStatus;
  bool useStateAnimator = false;
  std::string sendMsgWhenDead;
  bool canControl = true;
  bool EnemeyDead = false;

  void start() override;

  void CalculateStatus();
  /// A physical hit of an already complete amount: the points removed as text, or a refusal
  /// ("Evaded", "Invulnerable", "Guard"). An element outside 0-4 is logged and taken as 0.
  std::string OnDamage(int amount, int element);
  /// As OnDamage, against magic defence.
  std::string OnMagicDamage(int amount, int element);
  void Heal(int hp, int mp);
  void Death();
  void gainEXP(int gain);
  void LevelUp(int remainingEXP);

  /// 0 poison (dur cut down to whole ticks), 1 silence, 2 stun, 3 web; other ids do nothing.
  void ApplyAbnormalStat(int statId, float dur);
  void OnPoison(int ticks);
  void OnSilence(float seconds);
  void OnStun(float seconds);
  void OnWebbedUp(float seconds);

  /// 1 barrier, 2 magic barrier, 3 brave, 4 faith; other ids do nothing.
  void ApplyBuff(int statId, float dur, int amount);
  void OnBarrier(int amount, float seconds);
  void OnMagicBarrier(int amount, float seconds);
  void OnBrave(int amount, float seconds);
  void OnFaith(int amount, float seconds);

  /// Guards for the length of `anim` (0.75 s without one); nothing while already guarding.
  void GuardUp(std::string anim);
  void GuardBreak() { block = false; }

  // Combatant
  int attackPower(bool magic, bool total) const override;
  std::string takeHit(int amount, int element, bool magic) override {
    return magic ? OnMagicDamage(amount, element) : OnDamage(amount, element);
  }
  /// `dead` is set, or health is used up (a fallen hero keeps its sheet at 0 until revived).
  bool isDead() const override { return dead || health <= 0; }
  bool isFrozen() const override { return freeze; }
  bool isSilenced() const override { return silence; }
  bool isControllable() const override { return canControl; }
  void setDodging(bool on) override { dodge = on; }
  int currentHealth() const override { return health; }
  int maximumHealth() const override { return totalMaxHealth; }
  void setCurrentHealth(int value) override { health = value; }
  /// Skills are paid from `mana`; a skill the character cannot afford is refused and costs nothing.
  bool spendMana(int cost) override {
    if (cost <= 0) return true;
    if (mana < cost) return false;
    mana -= cost;
    return true;
  }

  static void reflect();

 private:
  std::string hit(int amount, int element, int defence);
  void levelOnce(int remainingEXP);
  /// The ailment takes hold against its total resistance (a draw from the random service).
  bool takesHold(int resist);
  /// A copy of `effect` at the character's position, attached to it; `rotation` null keeps the
  /// template's own. Null when the template is unset or cannot load.
  ObjectRef attachEffect(const TemplateRef& effect, const Quat* rotation);
  void removeEffect(ObjectRef effect);

  Sequence poisonRun(int ticks);
  Sequence silenceRun(float seconds);
  /// Stun and web share one shape: their flag, effect, clip and animator boolean differ.
  Sequence holdRun(bool StatusC::*flag, TemplateRef StatusC::*effect, bool ownRotation, ClipRef StatusC::*clip,
                   const char* animatorBool, float seconds);
  Sequence buffRun(bool StatusC::*flag, int StatusC::*field, int amount, float seconds);
  Sequence guardRun(std::string anim);

  bool inDeath_ = false;  // a sendMsgWhenDead naming "Death" must not recurse
};

}  // namespace bolt::combat
