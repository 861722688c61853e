#pragma once
// inwaterdied: water the hero drowns in.
#include "platform/core/component.h"

namespace bolt::combat {

/// A trigger volume over water: the hero ("Player") entering it is defeated at once, which
/// reports the fall to the level controller. A fall not yet taken up by the
/// level controller is not reported twice.
class inwaterdied : public Component {
 public:
  void onTriggerEnter(Component& other) override;
  static void reflect();
};

}  // namespace bolt::combat
