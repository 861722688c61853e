#pragma once
// GainEXPC: grants experience to the hero when it starts.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::combat {

/// Looks up the object tagged "Player" once, at start, and gives its status `expGain`.
class GainEXPC : public Component {
 public:
  int expGain = 20;
  ObjectRef player;

  void start() override;

  static void reflect();
};

}  // namespace bolt::combat
