#pragma once
// The inside of PhysicsWorld: Bullet's objects and the tables that tie them to components.
// Internal to the physics layer.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/physics/colliders.h"
#include "platform/physics/contact_interest.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/trigger_pairs.h"

namespace bolt::physics {

/// Which of the physics world's component kinds a registered type is. Every component of a
/// type has the same C++ class, so the answer is taken once per type rather than by casting
/// each component whenever its object is built or torn down.
struct KindsOfType {
  bool rigidbody = false;
  bool collider = false;
  bool mesh = false;
  bool mover = false;
  // Where its ContactInterest part sits from its Component part (-1: it is none). Finding
  // that is a cast across the class's bases, the dearest kind.
  std::ptrdiff_t interestAt = -1;
};

/// How a collision object moves: static ones only when their object is teleported.
enum class Motion : uint8_t { Static, Kinematic, Dynamic };

/// A collider pair as one number: the smaller slot in the high half.
inline uint64_t pairKey(int32_t a, int32_t b) {
  const auto lo = static_cast<uint32_t>(a < b ? a : b), hi = static_cast<uint32_t>(a < b ? b : a);
  return (static_cast<uint64_t>(lo) << 32) | hi;
}
inline int32_t pairFirst(uint64_t key) { return static_cast<int32_t>(key >> 32); }
inline int32_t pairSecond(uint64_t key) { return static_cast<int32_t>(key & 0xffffffffu); }

/// Who may hear of a collider's trigger pairs, taken from its object (contact_filter.cpp). A
/// trigger pair is kept when either side's `interest` holds the other side's `tagBit`.
struct ContactFilter {
  uint32_t tagBit = 0;    // the bit of the object's tag (one bit; the last is shared by the overflow)
  uint32_t interest = 0;  // tag bits whose colliders the object's contact hooks react to
  // What the answer was taken from, compared before each step.
  std::string tag;
  size_t componentCount = 0;
  uint32_t lastComponent = 0;
  // While the component list stands, only the answers of its ContactInterest components can
  // change the interest (none can when another hook hears everything): those components with
  // how many tags each named (-1: every tag), and the tags themselves, in order, each ended by
  // a NUL (a few short tags stay inside the string). Comparing these as text is what the check
  // before each step costs, rather than finding every component's interest and every tag's bit
  // again.
  struct Narrower {
    const ContactInterest* from = nullptr;
    int tagCount = 0;
  };
  std::vector<Narrower> narrowers;
  std::string heard;
};

/// The Bullet side of one registered collider. Slots are reused; `generation` tells a
/// reused slot from the collider that had it before.
struct ColliderSlot {
  Collider* collider = nullptr;  // null: free
  Object* object = nullptr;
  uint32_t generation = 1;
  // Built state (co null while the collider is disabled or not built yet).
  btCollisionObject* co = nullptr;  // ownObject, or the body's btRigidBody
  std::unique_ptr<btCollisionObject> ownObject;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // children of a mesh collider's compound
  std::unique_ptr<btTriangleMesh> triangles;
  btTransform offset = btTransform::getIdentity();  // collider frame in the object's frame
  ShapeDesc desc;
  Vec3 scale{1};
  uint32_t meshVersion = 0;
  uint32_t seenVersion = 0;  // object's transformVersion when last followed
  int32_t body = -1;         // the body whose shape this is
  uint32_t owner = 0;        // slot index of the object whose body carries it (or its own object)
  Motion motion = Motion::Static;
  int layer = 0;
  bool trigger = false;
  bool hasIgnores = false;
  ContactFilter filter;
};

/// The Bullet side of one registered Rigidbody, with the field values last applied.
struct BodySlot {
  Rigidbody* rb = nullptr;  // null: free
  Object* object = nullptr;
  std::unique_ptr<btRigidBody> body;  // null while disabled or not built yet
  int32_t collider = -1;
  btTransform offset = btTransform::getIdentity();
  uint32_t seenVersion = 0;
  bool kinematic = false;
  bool gravity = true;
  bool freeze = false;
  bool canSleep = true;
  bool wasActive = true;
  float mass = 1, drag = 0, angularDrag = 0;
  Vec3 velocity{0}, angularVelocity{0};
  Vec3 stepStartVelocity{0};  // what the body went into the last step with
};

struct JointSlot {
  HingeJoint* joint = nullptr;  // null: free
  Object* object = nullptr;
  std::unique_ptr<btHingeConstraint> constraint;
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;
  bool dirty = true;
  bool motorOn = false;
  float target = 0, force = 0;
};

/// A touching pair after a step: ids with their generations, and what kind of contact it is.
struct TouchPair {
  uint64_t key = 0;
  uint32_t genA = 0, genB = 0;  // of pairFirst / pairSecond
  bool trigger = false;
  int32_t manifold = -1;  // this step's manifold, for collision details
};

enum class EventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct ContactEvent {
  EventKind kind;
  TouchPair pair;
  Vec3 point{0}, normal{0}, relativeVelocity{0};  // normal points from the second towards the first
};

/// Our own broadphase rule: layer matrix, one body's colliders never touch each other,
/// solids only where something is dynamic, triggers where something moves, ignored pairs.
struct PairFilter : btOverlapFilterCallback {
  const PhysicsWorld::State* state = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PhysicsWorld::State {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  SphereBoxTriggerFunc sphereBox, boxSphere;
  btEmptyShape emptyShape;

  std::vector<ColliderSlot> colliders;
  std::vector<int32_t> freeColliders;
  std::vector<BodySlot> bodies;
  std::vector<int32_t> freeBodies;
  std::vector<JointSlot> joints;
  std::vector<int32_t> freeJoints;
  std::vector<ObjectRef> dirty;
  std::vector<ObjectRef> dirtyScratch;
  std::unordered_set<uint64_t> ignored;
  uint32_t layerMatrix[kLayerCount];
  float fixedDt = 0.02f;

  std::vector<TouchPair> previous, current;
  std::vector<ContactEvent> exits, enters, stays;

  std::vector<std::string> tagNames;  // the tags given bits so far, in bit order
  std::unordered_map<const ComponentType*, KindsOfType> kinds;

  State();
  ~State();
  bool mayTouch(int32_t a, int32_t b) const;
  const KindsOfType& kindsOf(const Component& c);
  Rigidbody* rigidbodyOf(Component& c) { return kindsOf(c).rigidbody ? static_cast<Rigidbody*>(&c) : nullptr; }
  Collider* colliderOf(Component& c) { return kindsOf(c).collider ? static_cast<Collider*>(&c) : nullptr; }
  const ContactInterest* interestOf(const Component& c) {
    const std::ptrdiff_t at = kindsOf(c).interestAt;
    return at < 0 ? nullptr : reinterpret_cast<const ContactInterest*>(reinterpret_cast<const char*>(&c) + at);
  }
  /// The bit for `tag`, given the next free one the first time it is asked for.
  uint32_t tagBit(std::string_view tag);
  /// What the object's tag and contact hooks say about its colliders' trigger pairs.
  ContactFilter contactFilterOf(const Object& o);
  /// Whether `f` was taken from what the object still is: its tag, its components and the
  /// answers of its ContactInterest components.
  static bool contactFilterHolds(const ContactFilter& f, const Object& o);
  /// Lets the broadphase consider again every pair of `co` that it turned down, after the
  /// collider's filter came to admit more; pairs it already has are left as they are.
  void admitPairs(btCollisionObject& co);
  /// The collider in a slot if it is still the one the pair was made with.
  Collider* live(int32_t id, uint32_t generation) const {
    if (id < 0 || static_cast<size_t>(id) >= colliders.size()) return nullptr;
    const ColliderSlot& c = colliders[static_cast<size_t>(id)];
    return c.generation == generation ? c.collider : nullptr;
  }
};

/// The collision object's slot id, or -1 for objects that are no collider's (shapeless bodies).
inline int32_t slotOf(const btCollisionObject* co) { return co ? co->getUserIndex() : -1; }

/// Damping per second in Bullet's terms for a drag that removes `drag * dt` of the speed per step.
float dampingFor(float drag, float dt);

}  // namespace bolt::physics
