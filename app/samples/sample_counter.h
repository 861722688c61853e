#pragma once
// SampleCounter: the smallest useful component, an update hook and two registered fields.
#include "platform/core/component.h"

namespace bolt::app {

/// Adds `step` to `count` every frame; a sample of a per-frame hook and registered fields.
class SampleCounter : public Component {
 public:
  int count = 0;
  int step = 1;

  void update() override { count += step; }

  static void reflect();
};

}  // namespace bolt::app
