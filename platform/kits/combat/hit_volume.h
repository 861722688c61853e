#pragma once
// HitVolume: the trigger that carries an armed hit to the characters it touches.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/physics/contact_interest.h"

namespace bolt::kits::combat {

/// The explosion a volume may carry (bombs, rockets): area damage around it.
struct BombHit {
  bool enable = false;
  TemplateRef bombEffect;
  float bombRadius = 20.0f;
};

/// The base-damage settings of a hit before it is armed.
struct HitRoll {
  int attack = 0;          ///< A: the attacker's attack
  int minDamage = 0;       ///< R2 is drawn from [minDamage, maxDamage)
  int maxDamage = 0;
  int variance = 0;        ///< R1 is drawn from [100 - variance, 100 + variance)
  int criticalChance = 0;  ///< percent; used only when `canCrit`
  bool canCrit = false;    ///< the hero's side may crit, enemies never
};

/// An armed amount and whether it was a critical.
struct ArmedDamage {
  int amount = 0;
  bool critical = false;
};

/// R1 x (A + R2) / 100 in integers, doubled on a critical. Draws from `rng` in a fixed order:
/// R2, then R1, then (only when `canCrit`) the crit roll r in [0, 100), critical when
/// r <= min(criticalChance, 100).
ArmedDamage armDamage(Random& rng, const HitRoll& roll);

/// The tags a hit of side `shooterTag` may strike: "Player" strikes "Enemy"; "Enemy" strikes
/// "Player" and "Ally"; any other side strikes nothing.
std::span<const std::string_view> strikableTags(std::string_view shooterTag);
/// Whether a hit of side `shooterTag` may strike an object tagged `targetTag`.
bool canStrike(std::string_view shooterTag, std::string_view targetTag);

/// A trigger volume armed by its shooter. While active it hits each character it touches at
/// most once per activation (a swing cuts every enemy in its arc once); with `singleHit` it
/// stops at the first character struck (a bullet). A hit calls the target's Combatant
/// `takeHit` with the armed amount and shows the answer in a damage popup; refusals ("Evaded",
/// "Guard", "Invulnerable") count as no damage but still use up a single-hit volume.
/// Arming: `arm()` rolls `totalDamage` from the shooter's Combatant (total attack for the
/// hero's side, base for enemies); a volume neither armed nor given a `totalDamage` arms
/// itself at start, and `armOnEnable` re-arms at every activation.
/// Its touches matter only on the objects its side may strike, so it tells the physics world
/// so (ContactInterest): a crowd's swings are not tested against each other's bodies.
class HitVolume : public Component, public physics::ContactInterest {
 public:
  ObjectRef shooter;
  std::string shooterTag = "Player";
  bool magic = false;
  int element = 0;
  int minDamage = 0;
  int maxDamage = 0;
  int variance = 0;
  int criticalChance = 0;
  /// The armed amount handed to takeHit; a scene or a parent projectile may also set it.
  int totalDamage = 0;
  /// Read: the last arming was a critical.
  bool critical = false;
  bool singleHit = false;
  bool armOnEnable = false;
  /// Seconds until the volume's object is removed; 0 keeps it.
  float lifetime = 0;
  /// Copied to where the volume strikes (projectiles also place it on walls).
  TemplateRef hitEffect;
  BombHit bombHit;
  /// Floating text for each answer; empty uses the kit's built-in popup.
  TemplateRef damagePopup;
  bool showPopup = true;

  void start() override;
  void onEnable() override;
  void onTriggerEnter(Component& other) override;
  /// The tags of the side it strikes (every tag for a type derived from it, whose own hooks
  /// may do more).
  Tags contactTags() const override;

  /// Rolls `totalDamage` from the shooter's attack and returns it.
  int arm();
  /// Sets the shooter (and its side from its tag when that is "Player" or "Enemy") and arms.
  int armFrom(Object* newShooter);
  /// Forgets who was hit, so every target can be hit again.
  void resetTargets();
  /// Hits `target` as a touch would; answers the sheet's text, or "" when nothing was hit.
  std::string strike(Object& target);
  /// Area damage of `bombHit` around the volume: every character the volume may strike within
  /// `bombRadius` takes the armed hit once; spawns `bombEffect`. Answers how many were hit.
  int ExplosionDamage();
  bool explodeOnImpact() const { return bombHit.enable; }
  bool armed() const { return armed_; }
  /// Characters struck since the last activation.
  int hitCount() const { return static_cast<int>(struck_.size()); }

  static void reflect();

 private:
  std::string deal(Object& target);

  bool armed_ = false;
  bool spent_ = false;
  std::vector<ObjectRef> struck_;
};

/// Shows `text` over `target` as floating text that rises and fades, then removes itself.
Object* showDamagePopup(Object& target, const std::string& text, bool critical, const TemplateRef& popup = {});

/// The rise-and-fade of a damage popup (the object is removed when `life` has run out).
class DamagePopup : public Component {
 public:
  float life = 1.0f;
  float riseSpeed = 1.5f;

  void update() override;
  static void reflect();

 private:
  float age_ = 0;
};

}  // namespace bolt::kits::combat
