#pragma once
// Turbine: a wind turbine whose lever switches its fan motor, wind effect and push field.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bolt::world {

/// The lever ("FanSwitch") turned past 70° about the vertical switches it off, back under 10°
/// on; in between it keeps its state. While on, everything with a body in its trigger volume
/// is pushed along its forward axis, harder the closer it stands (400 / distance per step).
class Turbine : public Component {
 public:
  static constexpr float kOffAbove = 70.0f;
  static constexpr float kOnBelow = 10.0f;
  static constexpr float kPush = 400.0f;

  bool active = false;
  ObjectRef FanSwitch;
  ObjectRef Motor;
  ObjectRef Fan;

  void start() override;
  void update() override;
  void onTriggerStay(Component& other) override;
  static void reflect();

 private:
  void runFan();
  void readLever();
};

}  // namespace bolt::world
