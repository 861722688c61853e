#pragma once
// The parked cars' side of the swap: the parked model that stands in for a car while nobody
// drives it, and the colour dresser of a vehicle model.
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::physics {
class BoxCollider;
}

namespace bolt::world {

/// On a parked car model below the object with its box collider and mini-map icon. The icon
/// stops following at start and whenever the hero touches it; the box stays off for the first
/// 5 s, so a model shown where a car stopped does not shove the hero who just stepped out.
class CarModelColider : public Component {
 public:
  static constexpr float kColliderOffFor = 5.0f;

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  void clearIcon();
  Sequence enableColliderLater(CompRef<physics::BoxCollider> box);
};

/// Dresses a vehicle model in the colour chosen in the shop ("Material"): `ColorChange` on
/// request, and at every physics step while the shop's class-wide recolour request stands.
class truck : public Component {
 public:
  static constexpr float kRequestLasts = 1.0f;

  std::vector<MaterialRef> newMaterial;
  bool multi_bodypart = false;
  std::vector<ObjectRef> body_parts;

  void ColorChange();
  void fixedUpdate() override;
  static void reflect();

 private:
  const MaterialRef* chosenMaterial() const;
  Sequence lowerRequest();
  SequenceHandle lowering_;
};

}  // namespace bolt::world
