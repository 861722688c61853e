#pragma once
// Guidance by distance: map markers and arrows that appear when the hero is near or far.
#include <vector>

#include "platform/core/component.h"

namespace bolt::flow {

/// Its own marker follows `Target_set` while `Player` is within 70 units of this object and
/// is off the map otherwise.
class detecion_car : public Component {
 public:
  static constexpr float kRange = 70.0f;
  ObjectRef Target_set;
  ObjectRef Player;
  float Distance_ = 0.0f;

  void update() override;
  static void reflect();
};

/// Shows `Arrow_Model` while the hero (`Players`[hero], taken at start) is within 50 units of `car`.
class Find_Distance : public Component {
 public:
  static constexpr float kRange = 50.0f;
  std::vector<ObjectRef> Players;
  ObjectRef Player;
  ObjectRef car;
  float Distance_ = 0.0f;
  ObjectRef Arrow_Model;

  void start() override;
  void update() override;
  static void reflect();
};

/// Shows `Car_On` while it is more than 50 units from `Car_Off`.
class Find_Distance_2 : public Component {
 public:
  static constexpr float kRange = 50.0f;
  ObjectRef Car_On, Car_Off;
  float Distance_ = 0.0f;

  void update() override;
  static void reflect();
};

}  // namespace bolt::flow
