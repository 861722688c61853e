#pragma once
// WorldText: a line of text placed in the world (damage numbers, pop-ups over characters).
#include <string>

#include "platform/core/component.h"

namespace bolt::render {

/// Drawn centred on its object, facing the camera when `billboard` is on (else facing along
/// its object's forward), scaled with the object. Depth tested, so walls hide it.
class WorldText : public Component {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float size = 0.5f;  ///< height of one line in world units
  bool billboard = true;
  bool bold = true;

  void onEnable() override;
  void onDisable() override;
  static void reflect();

 private:
  int worldSlot_ = -1;
};

}  // namespace bolt::render
