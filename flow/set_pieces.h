#pragma once
// Timed set pieces that reveal parts of a level a fixed time after it starts.
#include "platform/core/component.h"

namespace bolt::flow {

/// Eight seconds into the level the enemies and the two power and health pick-ups appear.
class level1 : public Component {
 public:
  ObjectRef Enemies, Health, Power1, Power2;

  void start() override;
  static void reflect();

 private:
  Sequence reveal();
};

/// The bomb hand-over: after 3.5 s the bomb is put down, 10 s later its carrier leaves.
class LevelConditio4 : public Component {
 public:
  ObjectRef Bomb, BombinHand, Man;

  void start() override;
  static void reflect();

 private:
  Sequence handOver();
};

}  // namespace bolt::flow
