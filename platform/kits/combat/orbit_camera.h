#pragma once
// OrbitCamera: the third-person camera that orbits the hero, pulls in at walls and shakes.
#include <functional>
#include <string>

#include "platform/core/component.h"

namespace bolt::kits::combat {

/// Orbits `target` at `distance` around a point `targetHeight` above it, driven by the
/// "Mouse X"/"Mouse Y" axes (the touch kit's TouchPad feeds the same axes). A physics ray
/// from the pivot pulls the camera in before walls. While the target is missing and the hero
/// is not dead (the `heroDead` hook, set by the game) it re-targets the object tagged "Player".
class OrbitCamera : public Component {
 public:
  ObjectRef target;
  float targetHeight = 1.5f;
  float distance = 6.0f;
  float minDistance = 1.0f;
  float maxDistance = 12.0f;
  /// Degrees per unit of axis.
  float xSpeed = 4.0f;
  float ySpeed = 2.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 70.0f;
  float zoomSpeed = 1.0f;
  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  /// Only orbit while this key is held (empty: always; pointer-locked play).
  std::string orbitKey;
  bool collide = true;
  /// Distance kept in front of what the pull-in ray hit.
  float collisionOffset = 0.3f;
  /// Layers the pull-in ray tests (all by default).
  int collisionMask = -1;

  /// Process-wide: answers whether the hero is dead, so a dead hero is not re-targeted. The
  /// game sets it at registration; unset, the hero counts as alive.
  static inline std::function<bool()> heroDead{};

  void start() override;
  void lateUpdate() override;

  /// Shakes the view by up to `strength` units, fading to nothing over `duration` seconds.
  /// A stronger shake replaces a weaker one still running.
  void shake(float strength, float duration);
  /// The current shake strength (0 when still).
  float shakeStrength() const;
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  void setAngles(float yaw, float pitch);
  /// The orbit distance after the pull-in of the last frame.
  float currentDistance() const { return current_; }

  static void reflect();

 private:
  Object* findTarget();

  float yaw_ = 0, pitch_ = 15.0f;
  float current_ = 0;
  float shakeStrength_ = 0, shakeDuration_ = 0, shakeLeft_ = 0;
};

}  // namespace bolt::kits::combat
