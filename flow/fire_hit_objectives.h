#pragma once
// Vehicles the hero must hit again and again: every fourth hit of the attack collider scores.
#include <span>

#include "platform/core/component.h"

namespace bolt::flow {

/// The shared counting rule. Every entry raises `count`; an entry of the attack collider
/// (tagged "E_Plane") once `count` is past 3 resets it and scores, but only when `scoring`
/// (the level is one of the component's levels). Returns whether a count was scored.
bool countFireHit(int& count, const Object& entering, bool scoring);

/// Whether `level` is among `levels`.
bool levelListed(int level, std::span<const int> levels);

/// The target car of levels 3, 15 and 38.
class car_destroy_mission : public Component {
 public:
  static constexpr int kLevels[] = {3, 15, 38};
  int firehitCount = 0;

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool scoring_ = false;
};

/// The ambulance of levels 10 and 20.
class ambulansedetroy : public Component {
 public:
  static constexpr int kLevels[] = {10, 20};
  int firehitCount = 0;

  void start() override;
  void onTriggerEnter(Component& other) override;
  static void reflect();

 private:
  bool scoring_ = false;
};

}  // namespace bolt::flow
