#pragma once
// PhysicsWorld: the Bullet world behind the colliders, bodies and joints of the running game.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/types.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btTransform;

namespace bolt::physics {

class Collider;
class Rigidbody;
class HingeJoint;
class CharacterMover;

/// Layer 2 is left out of queries by default, so that objects can opt out of ray casts.
inline constexpr int kIgnoreQueriesLayer = 2;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t kDefaultQueryMask = ~(1u << kIgnoreQueriesLayer);
inline constexpr int kLayerCount = 32;

/// Whether a query reports triggers.
enum class QueryTriggers : uint8_t { Collide, Ignore };

/// One query hit. `collider` is valid until the game changes the world (use it at once).
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0.0f;
};

/// A line of the debug view, in world space.
struct DebugLine {
  Vec3 from{0};
  Vec3 to{0};
  Color color{1};
};

/// Counters of the last step, for tests, benchmarks and the debug view.
struct StepStats {
  size_t touchingPairs = 0;  ///< collider pairs touching or overlapping after the step
  size_t events = 0;         ///< events delivered (each side counts once)
};

/// The physics service and system. Stepped at the fixed step from `physicsStep`: it takes
/// the changes of fields and transforms, steps Bullet, writes dynamic bodies back to their
/// objects, then delivers the step's contact events (exits, then enters, then stays).
/// Install once per engine with `install`; the engine owns it. All calls on the main loop.
class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Makes a world, registers it as the engine's service and system, and returns it (the
  /// installed one when there is one already).
  static PhysicsWorld& install(Engine& engine);

  void physicsStep(Engine& engine, float dt) override;

  // Settings.
  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);
  /// The layer matrix: whether colliders on layers `a` and `b` collide and touch at all.
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  /// Stops (or resumes) collisions and contact events between two colliders from the next
  /// step on; forgotten when either is removed.
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool collisionIgnored(const Collider& a, const Collider& b) const;

  // Queries: they see the world as of the last step, plus colliders added since.
  /// The nearest hit along the ray within `maxDistance`.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = kDefaultQueryMask,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  /// Every collider the ray hits (one hit each), nearest first.
  std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     uint32_t layerMask = kDefaultQueryMask,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  /// The nearest hit on the straight line from `from` to `to`.
  std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, uint32_t layerMask = kDefaultQueryMask,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  /// The first collider a sphere of `radius` meets when swept from `origin` along `direction`
  /// for up to `maxDistance`: `distance` is how far its centre got, `point` where it touched.
  /// Colliders on `ignore` and its children are skipped (the caster's own body). A sphere that
  /// already overlaps a collider at `origin` hits it at distance 0.
  std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       uint32_t layerMask = kDefaultQueryMask,
                                       QueryTriggers triggers = QueryTriggers::Collide, const Object* ignore = nullptr);
  /// Colliders touching or inside the sphere, each once, in their objects' creation order.
  std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t layerMask = kDefaultQueryMask,
                                       QueryTriggers triggers = QueryTriggers::Collide);
  /// Moves colliders and kinematic bodies to their objects now rather than at the next step.
  void syncTransforms();

  // Debug view.
  /// Off by default; when on, `debugLines` outlines every collider (triggers in green).
  bool debugDraw = false;
  void debugLines(std::vector<DebugLine>& out);

  const StepStats& lastStep() const { return stats_; }
  /// The Bullet world itself, for benchmarks and tools; the layer owns its objects.
  btDiscreteDynamicsWorld& bulletWorld();
  /// The Bullet body of a built Rigidbody (null while it is not built) and, in `comFrame`, its
  /// centre-of-mass frame in the object's frame: what the raycast vehicle hangs its wheels on.
  /// The pointer is good until the next step rebuilds the body.
  btRigidBody* bulletBody(const Rigidbody& rb, btTransform* comFrame = nullptr);

  // For the physics components (they call these from their hooks).
  void colliderEnabled(Collider& c);
  void colliderDisabled(Collider& c);
  void colliderRemoved(Collider& c);
  void bodyEnabled(Rigidbody& b);
  void bodyDisabled(Rigidbody& b);
  void bodyRemoved(Rigidbody& b);
  void jointEnabled(HingeJoint& j);
  void jointDisabled(HingeJoint& j);
  void jointRemoved(HingeJoint& j);
  /// Rebuilds a collider's shape from its fields (mesh lists are not compared every step).
  void rebuildCollider(Collider& c);
  bool bodySleeping(const Rigidbody& b) const;
  void wakeBody(Rigidbody& b);
  int moveCharacter(CharacterMover& mover, Vec3 displacement);

  /// The layer's insides (Bullet objects and slot tables); not for use outside platform/physics.
  struct State;

 private:
  struct Sweeper;

  // world_sync.cpp
  void invalidate(Object& o);
  /// The object and everything below it: what a body or a mover carries changes with it.
  void invalidateTree(Object& o);
  void tearDown(Object& o);
  void flush();
  void build(Object& o);
  void syncBeforeStep();
  void writeBack();
  // hinge_joint.cpp
  void syncJoints(float dt);
  void readJoints();
  // contact_filter.cpp
  /// Takes tag and component changes of built colliders' objects into their pair filters.
  void refreshContactFilters();
  // contact_events.cpp
  void collectEvents();
  void deliverEvents();

  Engine& engine_;
  std::unique_ptr<State> s_;
  Vec3 gravity_{0, -9.81f, 0};
  StepStats stats_;
};

/// The engine's physics world, or null when none is installed.
inline PhysicsWorld* worldOf(const Engine& e) { return e.service<PhysicsWorld>(); }

}  // namespace bolt::physics
