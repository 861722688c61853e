#pragma once
// Vehicles the hero must hit again and again: every fourth hit of the attack collider scores.
#include "platform/core/component.h"

namespace bolt::flow {

/// The shared counting rule. Every entry raises `count`; an entry of the attack collider
/// (tagged "E_Plane") once `count` is past 3 resets it and scores, but only when `scoring`
/// (the level is one of the component's levels). Returns whether a count was scored.
bool countFireHit(int& count, const Object& entering, bool scoring);

/// The target car; it scores only on the target-car levels (base::rules::TargetCar).
class car_destroy_mission : public Component {
 public:
  int firehitCount = 0;

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool scoring_ = false;
};

/// The ambulance; it scores only on the ambulance levels (base::rules::Ambulance).
class ambulansedetroy : public Component {
 public:
  int firehitCount = 0;

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool scoring_ = false;
};

}  // namespace bolt::flow
