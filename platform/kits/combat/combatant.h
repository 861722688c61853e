#pragma once
// Combatant: what the combat kit needs of a fighting character's status sheet.
#include <string>

#include "platform/core/object.h"

namespace bolt::kits::combat {

/// The kit's view of a status sheet. The game's status component implements it; hit volumes,
/// the controllers and the AI reach it through `combatantOf`, never through game types, so the
/// kit stays below the game in the dependency order.
class Combatant {
 public:
  virtual ~Combatant() = default;

  /// The attack a hit armed by this character starts from. `total` picks the summed attack
  /// (base + buffs + weapon, what the hero's side arms with) over the base one (enemies).
  virtual int attackPower(bool magic, bool total) const = 0;
  /// Applies an armed hit and returns the sheet's answer: the points removed as decimal text,
  /// or one of the refusals "Evaded", "Guard", "Invulnerable".
  virtual std::string takeHit(int amount, int element, bool magic) = 0;

  virtual bool isDead() const = 0;
  /// The character may not move (stunned, webbed, or frozen by a rule).
  virtual bool isFrozen() const = 0;
  /// Skills may not be used.
  virtual bool isSilenced() const = 0;
  /// The player may steer this character.
  virtual bool isControllable() const = 0;
  /// The evasion window of a dodge: hits are refused while it is on.
  virtual void setDodging(bool on) = 0;

  virtual int currentHealth() const = 0;
  virtual int maximumHealth() const = 0;
  /// Sets the health as a rule (a revive) does: no hit, no defeat, no healing effects.
  virtual void setCurrentHealth(int health) = 0;

  /// Pays a skill's mana cost: removes `cost` when that much is left and answers whether it
  /// was paid. The default is a sheet without mana, which can pay only free skills.
  virtual bool spendMana(int cost) { return cost <= 0; }
};

/// The first component of `object` that is a Combatant, or nullptr.
inline Combatant* combatantOf(Object& object) {
  for (const auto& c : object.components())
    if (auto* combatant = dynamic_cast<Combatant*>(c.get())) return combatant;
  return nullptr;
}

/// Whether `text` is one of the refusals that mean no damage was dealt.
inline bool isRefusal(const std::string& text) { return text == "Evaded" || text == "Guard" || text == "Invulnerable"; }

}  // namespace bolt::kits::combat
