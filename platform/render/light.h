#pragma once
// Light: the sun, a directional light shining along its object's forward.
#include "platform/core/component.h"

namespace bolt::render {

/// The scene's sun. The first enabled light lights every mesh; more lights are ignored.
class Light : public Component {
 public:
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;

  /// The direction the light travels in world space (its object's forward).
  Vec3 direction() const;

  void onEnable() override;
  void onDisable() override;
  static void reflect();

 private:
  int worldSlot_ = -1;
};

}  // namespace bolt::render
