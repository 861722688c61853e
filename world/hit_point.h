#pragma once
// HitPoint: the hit-point meter of a missile target (tanks and the like).
#include <string>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::world {

/// Full at start; every hit takes its amount off, scales the bar image to what is left, shows the
/// amount as a floating number, and at 0 (clamped there) hands over to the `Enemy` on the same
/// object. Hits after that repeat all of it; the enemy's own guard keeps it from dying twice.
class HitPoint : public Component {
 public:
  float MaxHitPoint = 100.0f;
  float CurrentPoint = 0.0f;
  /// A floating damage number; its first child carries the 3D text.
  TemplateRef popUp;
  /// The bar: its local scale along x is the share of points left.
  ObjectRef CurrentHitPoint;
  float _hitRatio = 1.0f;

  void start() override;

  void ApplyDamage(float amount);
  void UpdatePointsBars();
  void InstancePopUp(std::string popUpText);
  void Dead();

  static void reflect();
};

/// `amount` as the meter writes it: the general format with at most 7 significant digits,
/// whatever the locale (10 → "10", 12.5 → "12.5", 1e7 → "1E+07").
std::string hitPointText(float amount);

}  // namespace bolt::world
