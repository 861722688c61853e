#pragma once
// SimpleLauncher: the one-button launcher.
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::world {

/// Fires `proyectile` from where it stands whenever the touch button "Fire1" goes down.
class SimpleLauncher : public Component {
 public:
  TemplateRef proyectile;

  void update() override;
  static void reflect();
};

}  // namespace bolt::world
