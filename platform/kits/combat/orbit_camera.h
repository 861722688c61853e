#pragma once
// OrbitCamera: the third-person camera that orbits the hero, pulls in at walls and shakes.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"

namespace bolt {
class Engine;
}
namespace bolt::physics {
class PhysicsWorld;
}

namespace bolt::kits::combat {

/// What the kit asks the game about its hero. The game implements it and installs it with its
/// services (`installHeroState`); a missing one is a programming error (`Engine::require`;
/// where assertions are off, the stand-in's hero is always alive).
class HeroState {
 public:
  virtual ~HeroState() = default;
  /// Whether the hero in play has fallen (and the level has not revived it yet).
  virtual bool heroDead() const = 0;
};

/// Makes `state` the engine's HeroState service, replacing an earlier one.
void installHeroState(Engine& engine, std::shared_ptr<HeroState> state);
/// The engine's HeroState.
const HeroState& heroState(Engine& engine);

/// Orbits `target` at `distance` around a point `targetHeight` above it, driven by the
/// "Mouse X"/"Mouse Y" axes (the touch kit's TouchPad and the pad's right stick feed the same
/// axes; the mouse only while the pointer is captured). A sphere swept from the pivot pulls
/// the camera in before walls, and it rises over the target's head rather than into its body.
/// While the target is missing and the hero is not dead (the game's HeroState says) it
/// re-targets the object tagged "Player".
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
  /// The clearance the camera keeps from walls and from the target's body: the radius of the
  /// sphere swept to pull it in (at least the camera's near clip, or walls show through).
  float collisionOffset = 0.3f;
  /// Layers the pull-in tests (all by default).
  int collisionMask = -1;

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
  /// The orbit distance after the pull-in of the last frame (`distance` itself stays).
  float currentDistance() const { return current_; }

  static void reflect();

 private:
  /// A vertical capsule: the segment from `bottom` to `top` over `axis` (x, z), grown by `radius`.
  struct Body {
    Vec2 axis;
    float bottom, top, radius;
  };
  static std::optional<Body> bodyOf(const Object& t);
  Object* findTarget();
  Vec3 clearOfTarget(physics::PhysicsWorld& world, const Object& t, Vec3 pos) const;

  float yaw_ = 0, pitch_ = 15.0f;
  float current_ = 0;
  float shakeStrength_ = 0, shakeDuration_ = 0, shakeLeft_ = 0;
};

}  // namespace bolt::kits::combat
