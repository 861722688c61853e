#pragma once
// Enemy-wave and marker rules that watch the kill counter or an objective's marker each frame.
#include "base/level_counters.h"
#include "platform/core/component.h"

namespace bolt::flow {

/// Reveals `E1` at the second kill once its own `condition` is set. No rule of the game sets
/// that flag today (enemy defeats set only `base::OneByOneShared::condition`), so as content stands it
/// stays hidden; a scene or the driver can set the flag. A level that means its big wave to come
/// sets `armed`, which raises the flag when the level starts.
class killbigenemise : public Component {
 public:
  ObjectRef E1;
  bool armed = false;
  static inline bool condition = false;

  void start() override;
  void update() override;
  static void reflect();
};

/// Reveals `NextEnemyOn` once the marker on its own object has no target, so clearing an
/// objective's marker brings on the next group.
class nextenemy : public Component {
 public:
  ObjectRef NextEnemyOn;

  void lateUpdate() override;
  static void reflect();
};

/// Takes the markers of `Bottle1` and `Health` off the map the first time the kill counter
/// equals `IconOff`.
class IconDestroy : public Component {
 public:
  ObjectRef Bottle1, Health;
  int IconOff = 0;
  /// Set once the markers were cleared.
  bool on_time = false;

  void update() override;
  static void reflect();
};

}  // namespace bolt::flow
