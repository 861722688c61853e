// Building Bullet objects from components, and keeping both sides in step around each step.
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_state.h"

namespace bolt::physics {

namespace {

// Turns an object's components into Bullet collision objects and rigid bodies, and carries state
// between the two sides. An object whose structure changes is queued as dirty, and flush tears
// down and rebuilds each queued object that still resolves. Smaller edits are found by comparing
// component fields with the copies kept in the collider and body slots, and are applied to the
// live body. syncBeforeStep pushes edits into Bullet and writeBack brings the motion of dynamic
// bodies back. Both refresh the slot copies, so a value that Bullet produced is not mistaken for
// an edit later.
constexpr float kFriction = 0.6f;
constexpr float kMinExtent = 1e-3f;
constexpr float kMinMass = 1e-4f;

// An out-of-range layer counts as layer 0, which keeps the slot's layer within the bounds of the
// layer matrix.
int clampLayer(int layer) { return layer >= 0 && layer < kLayerCount ? layer : 0; }

btTransform poseOf(const Object& o) { return toBt(o.position(), o.rotation()); }

Vec3 absScale(const Object& o) { return glm::abs(o.lossyScale()); }

// A box keeps Bullet's usual margin unless it is thin, where the margin would be most of it.
std::unique_ptr<btBoxShape> boxShape(Vec3 halfExtents) {
  // A flat or negative size still gives a solid box: each half extent is made positive and at
  // least 0.001.
  halfExtents = glm::max(glm::abs(halfExtents), Vec3(kMinExtent));
  auto box = std::make_unique<btBoxShape>(toBt(halfExtents));
  const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
  // With a smallest half extent of 0.01 the margin is at most 0.005. btBoxShape takes the margin
  // out of its inner dimensions, so the outer size stays the same.
  box->setMargin(std::min(box->getMargin(), smallest * 0.5f));
  return box;
}

std::unique_ptr<btCollisionShape> capsuleShape(float radius, float height, int axis, Vec3 scale) {
  axis = std::clamp(axis, 0, 2);
  const float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
  const float r = std::max(radius * across, kMinExtent);
  const float cylinder = std::max(height * scale[axis] - 2 * r, 0.0f);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

// Triangles alone become the slot's shape directly; with boxes, or with neither, the shape is a
// compound, possibly an empty one. Bullet's shapes refer to their children and triangles by raw
// pointer, so the slot must own these for as long as the shape is used.
void makeMeshShape(ColliderSlot& slot, const MeshCollider& mesh, Vec3 signedScale) {
  const Vec3 scale = glm::abs(signedScale);
  // Points left over after the last whole triangle are ignored: 7 points make 2 triangles.
  const size_t triangleCount = mesh.triangles.size() / 3;
  std::unique_ptr<btBvhTriangleMeshShape> soup;
  if (triangleCount > 0) {
    slot.triangles = std::make_unique<btTriangleMesh>();
    for (size_t t = 0; t < triangleCount; ++t)
      slot.triangles->addTriangle(toBt(mesh.triangles[3 * t] * signedScale), toBt(mesh.triangles[3 * t + 1] * signedScale),
                                  toBt(mesh.triangles[3 * t + 2] * signedScale));
    soup = std::make_unique<btBvhTriangleMeshShape>(slot.triangles.get(), true);
  }
  if (mesh.boxes.empty() && soup) {
    slot.shape = std::move(soup);
    return;
  }
  auto compound = std::make_unique<btCompoundShape>();
  for (const MeshBox& b : mesh.boxes) {
    // Sizes take the absolute scale and centres the signed one, so a mirrored object moves its
    // boxes to the other side without negative extents.
    slot.parts.push_back(boxShape(b.size * scale * 0.5f));
    compound->addChildShape(toBt(b.center * signedScale, b.rotation), slot.parts.back().get());
  }
  if (soup) {
    compound->addChildShape(btTransform::getIdentity(), soup.get());
    slot.parts.push_back(std::move(soup));
  }
  slot.shape = std::move(compound);
}

void makeShape(ColliderSlot& slot, const Collider& c, const ShapeDesc& d, Vec3 signedScale) {
  const Vec3 scale = glm::abs(signedScale);
  slot.parts.clear();
  slot.triangles.reset();
  switch (d.kind) {
    case ShapeDesc::Kind::Box: slot.shape = boxShape(d.size * scale * 0.5f); break;
    case ShapeDesc::Kind::Sphere:
      // A sphere cannot be stretched, so the largest scale wins: radius 0.5 under scale (1, 2, 1)
      // becomes 1.
      slot.shape = std::make_unique<btSphereShape>(std::max(d.radius * std::max({scale.x, scale.y, scale.z}), kMinExtent));
      break;
    case ShapeDesc::Kind::Capsule: slot.shape = capsuleShape(d.radius, d.height, d.axis, scale); break;
    case ShapeDesc::Kind::Mesh: makeMeshShape(slot, static_cast<const MeshCollider&>(c), signedScale); break;
  }
  // The centre is not baked into the shape but kept as an offset from the object's pose. A centre
  // of (0, 1, 0) under a y scale of 2 puts the shape 2 units along the object's up axis.
  slot.offset = btTransform(btQuaternion::getIdentity(), toBt(d.center * signedScale));
}

// A null shape stands for a body without a collider, since btEmptyShape cannot work out an
// inertia. The fallback is 2/5 of mass times radius squared: 0.4 * 0.25 = 0.1 per unit of mass.
btVector3 inertiaOf(const btCollisionShape* shape, float mass) {
  btVector3 inertia(0, 0, 0);
  if (shape) shape->calculateLocalInertia(mass, inertia);
  else inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of radius 0.5
  return inertia;
}

// The first enabled Rigidbody in component order counts; further ones on the same object get no
// body.
Rigidbody* activeBody(PhysicsWorld::State& s, const Object& o) {
  for (const auto& c : o.components())
    if (auto* rb = s.rigidbodyOf(*c); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// An object whose colliders move with it: one with a body, or a character mover.
bool carries(PhysicsWorld::State& s, const Object& o) {
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    const KindsOfType& k = s.kindsOf(*c);
    // An enabled component counts only once it is registered, which a worldId of 0 or more tells.
    if (k.rigidbody && static_cast<const Rigidbody&>(*c).worldId() >= 0) return true;
    if (k.mover && static_cast<const CharacterMover&>(*c).worldId() >= 0) return true;
  }
  return false;
}

}  // namespace

// Build and tear down.

void PhysicsWorld::invalidate(Object& o) {
  // The Bullet objects go at once, but the rebuild waits for the next flush, so several changes to
  // one object cost one rebuild.
  tearDown(o);
  s_->dirty.push_back(o.ref());
}

// Frees the built state but keeps the slots and their ids, so a second call finds nothing left to
// do. Bodies go before colliders, because a body uses the shape owned by its collider's slot.
void PhysicsWorld::tearDown(Object& o) {
  State& s = *s_;
  for (const auto& comp : o.components()) {
    auto* rb = s.rigidbodyOf(*comp);
    if (!rb || rb->worldId_ < 0) continue;
    BodySlot& b = s.bodies[static_cast<size_t>(rb->worldId_)];
    if (!b.body) continue;
    for (JointSlot& j : s.joints)
      if (j.constraint && (j.a == b.body.get() || j.b == b.body.get())) {
        // A Bullet constraint refers to both of its bodies, so it has to leave the world before
        // either is destroyed.
        s.world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        j.a = j.b = nullptr;
        j.dirty = true;
      }
    s.world.removeRigidBody(b.body.get());
    b.body.reset();
    b.collider = -1;
  }
  for (const auto& comp : o.components()) {
    auto* c = s.colliderOf(*comp);
    if (!c || c->worldId_ < 0) continue;
    ColliderSlot& slot = s.colliders[static_cast<size_t>(c->worldId_)];
    // A collider that served as the body's shape has no object of its own; its co pointed at the
    // body destroyed above and is only cleared.
    if (slot.ownObject) s.world.removeCollisionObject(slot.ownObject.get());
    slot.ownObject.reset();
    slot.co = nullptr;
    slot.body = -1;
    slot.shape.reset();
    slot.parts.clear();
    slot.triangles.reset();
  }
}

void PhysicsWorld::flush() {
  State& s = *s_;
  if (s.dirty.empty()) return;
  // The list is swapped out first, so anything queued during the rebuilds lands in the other
  // vector and waits for the next flush.
  s.dirtyScratch.swap(s.dirty);
  auto byIndex = [](const ObjectRef& a, const ObjectRef& b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
  };
  // Sorting puts equal references side by side, as std::unique needs, and makes the rebuild order
  // independent of the order of queueing.
  std::sort(s.dirtyScratch.begin(), s.dirtyScratch.end(), byIndex);
  s.dirtyScratch.erase(std::unique(s.dirtyScratch.begin(), s.dirtyScratch.end()), s.dirtyScratch.end());
  for (const ObjectRef& ref : s.dirtyScratch)
    if (Object* o = engine_.resolve(ref)) {
      // Objects queued by the sync methods still have their built state, unlike those from
      // invalidate.
      tearDown(*o);
      build(*o);
    }
  s.dirtyScratch.clear();
}

// Expects a torn-down object. Colliders come first, then the body: the first enabled collider able
// to carry the body lends it its shape, and the rest get collision objects of their own. The slots
// also record the values that later syncs compare against.
void PhysicsWorld::build(Object& o) {
  State& s = *s_;
  Rigidbody* rb = activeBody(s, o);
  if (rb && rb->worldId_ < 0) rb = nullptr;
  // Colliders on or below a body or a character mover ride along with it and never touch it.
  const Object* carrier = nullptr;
  // The search starts at the object itself and stops at the nearest carrier. Without one, the
  // object is its own owner.
  for (const Object* p = &o; p && !carrier; p = p->parent())
    if (carries(s, *p)) carrier = p;
  const uint32_t owner = (carrier ? carrier : &o)->ref().index;
  const Vec3 signedScale = o.lossyScale();
  const btTransform pose = poseOf(o);
  // Before anything joins the broadphase, which asks the pair filter at once.
  const ContactFilter filter = s.contactFilterOf(o);

  int32_t primary = -1;
  for (const auto& comp : o.components()) {
    auto* c = s.colliderOf(*comp);
    if (!c || c->worldId_ < 0 || !c->isActiveAndEnabled()) continue;
    const int32_t id = c->worldId_;
    ColliderSlot& slot = s.colliders[static_cast<size_t>(id)];
    slot.desc = c->shapeDesc();
    slot.scale = glm::abs(signedScale);
    const KindsOfType& kind = s.kindsOf(*c);
    if (kind.mesh) slot.meshVersion = static_cast<const MeshCollider*>(c)->geometryVersion();
    makeShape(slot, *c, slot.desc, signedScale);
    slot.layer = clampLayer(o.layer());
    slot.trigger = slot.desc.trigger;
    slot.owner = owner;
    slot.filter = filter;
    slot.seenVersion = o.transformVersion();
    // No collision object is made here; the slot's co stays null until the body exists, further
    // down.
    if (rb && primary < 0 && c->canCarryBody()) {
      primary = id;
      slot.body = rb->worldId_;
      slot.motion = rb->isKinematic ? Motion::Kinematic : Motion::Dynamic;
      continue;
    }
    const bool mover = kind.mover;
    slot.body = -1;
    // Extra colliders on a body's own object end up here too, as kinematic ones, because the
    // object is then its own carrier.
    slot.motion = carrier || mover ? Motion::Kinematic : Motion::Static;
    slot.ownObject = std::make_unique<btCollisionObject>();
    btCollisionObject& co = *slot.ownObject;
    co.setCollisionShape(slot.shape.get());
    // The slot id travels in the user index, where slotOf reads it back.
    co.setUserIndex(id);
    co.setWorldTransform(pose * slot.offset);
    co.setInterpolationWorldTransform(co.getWorldTransform());
    co.setFriction(kFriction);
    int flags = co.getCollisionFlags();
    if (slot.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (slot.motion == Motion::Kinematic) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      co.setActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      // A static trigger stays awake so that a body asleep inside it is still seen there;
      // solid static geometry sleeps, as Bullet's own static bodies do.
      co.setActivationState(slot.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    co.setCollisionFlags(flags);
    s.world.addCollisionObject(&co);
    slot.co = &co;
  }

  if (!rb) return;
  BodySlot& b = s.bodies[static_cast<size_t>(rb->worldId_)];
  ColliderSlot* shapeSlot = primary >= 0 ? &s.colliders[static_cast<size_t>(primary)] : nullptr;
  // Without a collider, the body takes the shared empty shape and user index -1, and gets no
  // contact response.
  btCollisionShape* shape = shapeSlot ? shapeSlot->shape.get() : &s.emptyShape;
  const bool kinematic = rb->isKinematic;
  // Bullet reads mass 0 as immovable, so a dynamic body's mass is held above zero and only a
  // kinematic one gets 0.
  const float mass = kinematic ? 0.0f : std::max(rb->mass, kMinMass);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape,
                                                kinematic ? btVector3(0, 0, 0) : inertiaOf(shapeSlot ? shape : nullptr, mass));
  // The Bullet body sits at the shape's centre rather than at the object's origin; writeBack takes
  // this offset out again.
  b.offset = shapeSlot ? shapeSlot->offset : btTransform::getIdentity();
  info.m_startWorldTransform = pose * b.offset;
  info.m_friction = kFriction;
  info.m_linearDamping = dampingFor(rb->drag, s.fixedDt);
  info.m_angularDamping = dampingFor(rb->angularDrag, s.fixedDt);
  b.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body;
  body.setUserIndex(primary);
  int flags = body.getCollisionFlags();
  if (!shapeSlot || shapeSlot->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setLinearVelocity(toBt(rb->velocity));
    body.setAngularVelocity(toBt(rb->angularVelocity));
    if (rb->freezeRotation) body.setAngularFactor(0);
    if (!rb->canSleep) body.setActivationState(DISABLE_DEACTIVATION);
  }
  body.setCollisionFlags(flags);
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);  // gravity is ours to set, per body
  body.setGravity(!kinematic && rb->useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
  // The gravity flag has to be set by now, or adding the body would replace its gravity with the
  // world's.
  s.world.addRigidBody(&body);
  if (shapeSlot) shapeSlot->co = &body;
  b.collider = primary;
  b.seenVersion = o.transformVersion();
  b.kinematic = kinematic;
  b.gravity = rb->useGravity;
  b.freeze = rb->freezeRotation;
  b.canSleep = rb->canSleep;
  // The raw field is kept, not the clamped mass. Otherwise a mass of 0 would look edited before
  // every step.
  b.mass = rb->mass;
  b.drag = rb->drag;
  b.angularDrag = rb->angularDrag;
  b.velocity = rb->velocity;
  b.angularVelocity = rb->angularVelocity;
  b.wasActive = true;
}

// Around the step.

void PhysicsWorld::syncTransforms() {
  // Pending rebuilds run first, so the loops below compare against current slots. The flush at the
  // end handles objects whose scale changed.
  flush();
  State& s = *s_;
  for (ColliderSlot& c : s.colliders) {
    if (!c.co) continue;
    Object& o = *c.object;
    const uint32_t version = o.transformVersion();
    if (version == c.seenVersion) continue;
    // Scale is baked into the shape, so a new scale needs a rebuild, while a move or turn only
    // needs a new pose.
    if (absScale(o) != c.scale) {
      s.dirty.push_back(o.ref());
      continue;
    }
    const btTransform pose = poseOf(o) * c.offset;
    c.co->setWorldTransform(pose);
    c.co->setInterpolationWorldTransform(pose);
    if (c.body >= 0) {
      BodySlot& b = s.bodies[static_cast<size_t>(c.body)];
      b.seenVersion = version;
      if (!b.kinematic) c.co->activate(true);  // a teleported body keeps its velocity
    }
    // The broadphase box moves right away, so a ray cast before the next step finds the collider
    // in its new place.
    s.world.updateSingleAabb(c.co);
    c.seenVersion = version;
  }
  for (BodySlot& b : s.bodies) {
    // A body without a collider has no collider slot to notice a teleport, so it is followed here.
    // Its offset is the identity.
    if (!b.body || b.collider >= 0) continue;
    if (b.object->transformVersion() == b.seenVersion) continue;
    const btTransform pose = poseOf(*b.object);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    b.seenVersion = b.object->transformVersion();
  }
  flush();
}

// Finds edits by comparing fields with the slot copies, so plain writes to a field are enough.
// Transforms go first. Changes that need a rebuild are only queued in the loops and built by the
// last flush, and the contact filters are refreshed after that, on the rebuilt objects.
void PhysicsWorld::syncBeforeStep() {
  State& s = *s_;
  syncTransforms();
  for (ColliderSlot& c : s.colliders) {
    if (!c.co) continue;
    const Object& o = *c.object;
    // The layer is clamped here as in build; a layer of -1 is stored as 0 and would otherwise
    // force a rebuild every step.
    bool changed = clampLayer(o.layer()) != c.layer || c.collider->shapeDesc() != c.desc;
    if (c.desc.kind == ShapeDesc::Kind::Mesh)
      changed = changed || static_cast<const MeshCollider*>(c.collider)->geometryVersion() != c.meshVersion;
    if (changed) s.dirty.push_back(o.ref());
  }
  const float dt = s.fixedDt;
  for (BodySlot& b : s.bodies) {
    if (!b.body) continue;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.isKinematic != b.kinematic) {
      if (rb.isKinematic) rb.setKinematic(true);  // the field was written directly: drop the velocity too
      // Mass, flags and the slot's motion all depend on this switch, so the body is rebuilt. The
      // build reads the other fields afresh, which is why their comparisons can be skipped.
      s.dirty.push_back(b.object->ref());
      continue;
    }
    if (b.kinematic) {
      rb.hasPending_ = false;
      continue;
    }
    bool wake = false;
    if (rb.mass != b.mass) {
      const float mass = std::max(rb.mass, kMinMass);
      body.setMassProps(mass, inertiaOf(b.collider >= 0 ? body.getCollisionShape() : nullptr, mass));
      // setMassProps changes only the local inertia; the world tensor must follow, as the angular
      // impulse below uses it.
      body.updateInertiaTensor();
      b.mass = rb.mass;
      wake = true;
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
      body.setDamping(dampingFor(rb.drag, dt), dampingFor(rb.angularDrag, dt));
      b.drag = rb.drag;
      b.angularDrag = rb.angularDrag;
    }
    if (rb.useGravity != b.gravity) {
      body.setGravity(rb.useGravity ? toBt(gravity_) : btVector3(0, 0, 0));
      b.gravity = rb.useGravity;
      wake = true;
    }
    if (rb.freezeRotation != b.freeze) {
      body.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
      // Clearing the field makes it differ from the slot's copy if the body was spinning, so the
      // angular velocity check below sends the zero to Bullet.
      if (rb.freezeRotation) rb.angularVelocity = Vec3(0);
      b.freeze = rb.freezeRotation;
    }
    if (rb.canSleep != b.canSleep) {
      // Forced, because setActivationState leaves a body in DISABLE_DEACTIVATION as it is.
      body.forceActivationState(rb.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
      b.canSleep = rb.canSleep;
    }
    // writeBack sets the field and the copy to the same value, so a difference means the field was
    // written since.
    if (rb.velocity != b.velocity) {
      body.setLinearVelocity(toBt(rb.velocity));
      b.velocity = rb.velocity;
      wake = true;
    }
    if (rb.angularVelocity != b.angularVelocity) {
      body.setAngularVelocity(toBt(rb.angularVelocity));
      b.angularVelocity = rb.angularVelocity;
      wake = true;
    }
    // This follows the velocity checks, so that pending changes add to a newly assigned velocity
    // instead of being overwritten by it.
    if (rb.hasPending_) {
      const float inverseMass = body.getInvMass();
      // Accelerations become forces by way of the mass: 3 on a mass of 2 gives a force of 6.
      // Impulses skip the force and change the velocity at once: 4 on a mass of 2 adds 2.
      body.applyCentralForce(toBt(rb.pendingForce_ + rb.pendingAcceleration_ * std::max(rb.mass, kMinMass)));
      body.setLinearVelocity(body.getLinearVelocity() +
                             toBt(rb.pendingImpulse_ * inverseMass + rb.pendingVelocityChange_));
      body.applyTorque(toBt(rb.pendingTorque_));
      // The angular factor is 0 while rotation is frozen, so an angular impulse then adds no spin.
      const btVector3 spin = body.getInvInertiaTensorWorld() * toBt(rb.pendingAngularImpulse_) * body.getAngularFactor();
      // Angular acceleration is integrated by hand and ignores inertia: 10 over a step of 0.02
      // adds 0.2.
      body.setAngularVelocity(body.getAngularVelocity() + spin +
                              toBt(rb.pendingAngularVelocityChange_ + rb.pendingAngularAcceleration_ * dt));
      rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocityChange_ = Vec3(0);
      rb.pendingTorque_ = rb.pendingAngularAcceleration_ = rb.pendingAngularImpulse_ = rb.pendingAngularVelocityChange_ = Vec3(0);
      rb.hasPending_ = false;
      wake = true;
    }
    // A sleeping body would not respond to the changes above. New drag alone does not wake it,
    // having nothing to slow.
    if (wake) body.activate(true);
    // Holds the edits and impulses but not the forces, which Bullet turns into velocity during the
    // step.
    b.stepStartVelocity = toGlm(body.getLinearVelocity());
  }
  flush();
  refreshContactFilters();
}

// Only dynamic bodies are read: a kinematic one follows its object, not the other way round.
void PhysicsWorld::writeBack() {
  State& s = *s_;
  for (BodySlot& b : s.bodies) {
    if (!b.body || b.kinematic) continue;
    btRigidBody& body = *b.body;
    const bool active = body.isActive();
    // The step that puts a body to sleep still zeroes its velocity: write that one too.
    if (!active && !b.wasActive) continue;
    b.wasActive = active;
    // build placed the body at pose * offset, so the inverse recovers the pose. With an offset of
    // (0, 1, 0), an unrotated body at height 5 puts its object at height 4.
    const btTransform t = body.getWorldTransform() * b.offset.inverse();
    Object& o = *b.object;
    o.setPositionAndRotation(toGlm(t.getOrigin()), toGlm(t.getRotation()));
    // Both slots take the new version; otherwise syncTransforms would see the step's own motion as
    // a teleport and wake the body.
    b.seenVersion = o.transformVersion();
    if (b.collider >= 0) s.colliders[static_cast<size_t>(b.collider)].seenVersion = b.seenVersion;
    b.velocity = b.rb->velocity = toGlm(body.getLinearVelocity());
    b.angularVelocity = b.rb->angularVelocity = toGlm(body.getAngularVelocity());
  }
  readJoints();
}

}  // namespace bolt::physics
