#pragma once
// SampleMover: a component that reads the input layer's axes, buttons and keys.
#include "platform/core/component.h"

namespace bolt::app {

/// Walks its object on the ground by the "Horizontal" (x) and "Vertical" (z) axes at `speed`
/// units per second, and counts "Jump" presses and presses of the E key; a sample of input.
class SampleMover : public Component {
 public:
  float speed = 1;
  int jumps = 0;
  int uses = 0;

  void update() override;

  static void reflect();
};

}  // namespace bolt::app
