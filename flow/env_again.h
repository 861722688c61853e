#pragma once
// ENV_Again: scenery the hero's attack knocks away for a moment.
#include "platform/core/component.h"

namespace bolt::render {
class MeshRenderer;
}
namespace bolt::physics {
class BoxCollider;
}

namespace bolt::flow {

/// When the attack collider (tagged "E_Plane") enters, the first mesh renderer and box collider
/// on its object or children switch off, and come back 3 s later.
class ENV_Again : public Component {
 public:
  static constexpr float kAwaySeconds = 3.0f;

  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  Sequence comeBack(CompRef<render::MeshRenderer> mesh, CompRef<physics::BoxCollider> box);
};

}  // namespace bolt::flow
