/*
 * Moves an upright capsule through the Bullet world by sweeping its shape instead of simulating
 * it. A move first pushes the capsule out of overlaps, then sweeps up, across and down, each stage
 * starting where the last one ended. Sweeps and overlap tests share one filter for what blocks.
 * The final position goes to the object, its Bullet object and the mover's flags, and the grounded
 * flag feeds the step height of the next move.
 */
#include "platform/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/world_state.h"

namespace bolt::physics {

ShapeDesc CharacterMover::shapeDesc() const {
  return {.kind = ShapeDesc::Kind::Capsule, .radius = radius, .height = height, .axis = 1, .center = center, .trigger = false};
}

int CharacterMover::move(Vec3 displacement) {
  if (PhysicsWorld* w = worldOf(engine())) return w->moveCharacter(*this, displacement);
  object().translate(displacement);
  return kCollidedNone;
}

namespace {

// What blocks a mover: solid colliders of other bodies that its layer collides with.
bool blocks(const PhysicsWorld::State& s, const ColliderSlot& self, int32_t selfId, const btCollisionObject* co) {
  const int32_t id = slotOf(co);
  if (id < 0) return false;
  const ColliderSlot& c = s.colliders[static_cast<size_t>(id)];
  if (c.owner == self.owner || c.trigger) return false;
  if (((s.layerMatrix[self.layer] >> c.layer) & 1u) == 0) return false;
  // The set is searched only when both colliders have ignores, which keeps the usual case cheap.
  return !(self.hasIgnores && c.hasIgnores && s.ignored.count(pairKey(selfId, id)));
}

struct SweepHit {
  bool hit = false;
  float fraction = 1;
  btVector3 normal{0, 0, 0};
};

struct ClosestBlocking : btCollisionWorld::ClosestConvexResultCallback {
  const PhysicsWorld::State& s;
  const ColliderSlot& self;
  int32_t selfId;
  btVector3 direction;
  ClosestBlocking(const PhysicsWorld::State& state, const ColliderSlot& me, int32_t id, const btVector3& from,
                  const btVector3& to)
      : ClosestConvexResultCallback(from, to), s(state), self(me), selfId(id), direction((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocks(s, self, selfId, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // The normal may come in the hit object's local space; it must be in world space to compare
    // with `direction`.
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A surface the move leaves or grazes does not stop it; this is what lets a mover slide
    // along a wall it touches.
    if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

// Collects one push out of all overlaps, keeping the largest value per axis instead of a sum. Two
// floor contacts 0.1 deep give 0.1 upwards, not 0.2.
struct Penetrations : btCollisionWorld::ContactResultCallback {
  const PhysicsWorld::State& s;
  const ColliderSlot& self;
  int32_t selfId;
  const btCollisionObject* probe;
  btVector3 push{0, 0, 0};
  Penetrations(const PhysicsWorld::State& state, const ColliderSlot& me, int32_t id, const btCollisionObject* p)
      : s(state), self(me), selfId(id), probe(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocks(s, self, selfId, static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper*,
                           int, int) override {
    const btScalar depth = -p.getDistance();
    if (depth <= 0) return 0;
    // Bullet's normal points from B towards A.
    const btVector3 out = a->getCollisionObject() == probe ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
    for (int axis = 0; axis < 3; ++axis) {
      const btScalar want = out[axis] * depth;
      if (std::abs(want) > std::abs(push[axis])) push[axis] = want;
    }
    return 0;
  }
};

}  // namespace

// The fixed inputs of one move. The rotation stays the same throughout; only positions change
// between sweeps.
struct PhysicsWorld::Sweeper {
  PhysicsWorld::State& s;
  ColliderSlot& slot;
  int32_t id;
  const btConvexShape& shape;
  btQuaternion rotation;

  SweepHit sweep(const btVector3& from, const btVector3& to) const {
    SweepHit out;
    // Paths shorter than 1e-6 count as free, which also keeps `ClosestBlocking` from normalizing a
    // zero vector.
    if ((to - from).length2() < 1e-12f) return out;
    ClosestBlocking cb(s, slot, id, from, to);
    s.world.convexSweepTest(&shape, btTransform(rotation, from), btTransform(rotation, to), cb);
    if (!cb.hasHit()) return out;
    out.hit = true;
    out.fraction = cb.m_closestHitFraction;
    out.normal = cb.m_hitNormalWorld.normalized();
    return out;
  }

  // Pushes the capsule out of whatever it was spawned or teleported into.
  btVector3 recover(btVector3 pos) const {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    // Leaving one collider can push the capsule into another, so it tests again, up to four times,
    // until the push is shorter than 1e-4.
    for (int round = 0; round < 4; ++round) {
      probe.setWorldTransform(btTransform(rotation, pos));
      Penetrations contacts(s, slot, id, &probe);
      s.world.contactTest(&probe, contacts);
      if (contacts.push.length2() < 1e-8f) break;
      pos += contacts.push;
    }
    return pos;
  }
};

int PhysicsWorld::moveCharacter(CharacterMover& m, Vec3 displacement) {
  Object& o = m.object();
  // Too short a move returns the previous move's flags and leaves the pose alone, even if the
  // capsule overlaps something.
  if (glm::length(displacement) < m.minMoveDistance) return m.collisionFlags;
  flush();
  State& s = *s_;
  const int32_t id = m.worldId();
  if (id < 0 || !s.colliders[static_cast<size_t>(id)].co) {
    o.translate(displacement);  // not in the world (disabled): nothing to collide with
    return kCollidedNone;
  }
  ColliderSlot& slot = s.colliders[static_cast<size_t>(id)];
  // The sweeps work on the pose of the capsule's shape, which is the object's pose combined with
  // the slot's offset.
  const btTransform startPose = toBt(o.position(), o.rotation()) * slot.offset;
  const Sweeper sweeper{s, slot, id, *static_cast<const btConvexShape*>(slot.shape.get()), startPose.getRotation()};
  const btVector3 up(0, 1, 0);
  const float skin = std::max(m.skinWidth, 0.0f);
  // A surface is walkable when its unit normal's y reaches this cosine: a limit of 45 degrees
  // gives about 0.707.
  const float walkable = std::cos(glm::radians(std::clamp(m.slopeLimit, 0.0f, 90.0f)));
  const float vertical = displacement.y;
  btVector3 across(displacement.x, 0, displacement.z);
  int flags = kCollidedNone;
  bool grounded = false;

  btVector3 pos = sweeper.recover(startPose.getOrigin());
  // Taken before recovery, so that the final translation includes the push out of overlaps.
  const btVector3 start = startPose.getOrigin();

  // Up: the rising part of the move, plus the step height while walking on the ground.
  const float stepUp = m.isGrounded && across.length2() > 0 ? std::max(m.stepOffset, 0.0f) : 0.0f;
  const float rise = std::max(vertical, 0.0f) + stepUp;
  float risen = rise;
  if (rise > 0) {
    const SweepHit hit = sweeper.sweep(pos, pos + up * rise);
    if (hit.hit) {
      // Stops `skin` short of the ceiling: a rise of 0.3 hit at fraction 0.5 with skin 0.02 gives
      // 0.13. Losing only step height does not count as a collision above.
      risen = std::max(hit.fraction * rise - skin, 0.0f);
      if (vertical > 0 && risen < vertical) flags |= kCollidedAbove;
    }
    pos += up * risen;
  }

  // Across: slide along what is hit; walls (steeper than the slope limit) stay horizontal.
  for (int round = 0; round < 4 && across.length2() > 1e-12f; ++round) {
    const SweepHit hit = sweeper.sweep(pos, pos + across);
    if (!hit.hit) {
      pos += across;
      break;
    }
    const float length = across.length();
    const float travel = std::max(hit.fraction * length - skin, 0.0f);
    pos += across / length * travel;
    btVector3 rest = across * (1 - travel / length);
    if (hit.normal.y() >= walkable) {
      // Removing the part along the normal tilts the remainder up the slope, so `across` may gain
      // a y component here.
      rest -= hit.normal * rest.dot(hit.normal);
    } else {
      flags |= kCollidedSides;
      // Only the horizontal part of the normal is used, so a steep face cannot lift the mover. A
      // remainder of (0.3, 0, 0.4) against normal (-1, 0, 0) becomes (0, 0, 0.4). A nearly
      // vertical normal has no usable horizontal direction and is skipped.
      btVector3 flat(hit.normal.x(), 0, hit.normal.z());
      if (flat.length2() > 1e-8f) rest -= flat.normalized() * rest.dot(flat.normalized());
      rest.setY(0);
    }
    across = rest;
  }

  // Down: give the step back and fall by the sinking part of the move.
  float drop = risen - vertical;
  if (flags & kCollidedAbove) drop = std::max(drop, 0.0f);
  // Only this sweep can set `grounded`, so a move with nothing to drop ends ungrounded.
  if (drop > 0) {
    const SweepHit hit = sweeper.sweep(pos, pos - up * drop);
    if (!hit.hit) {
      pos -= up * drop;
    } else {
      const float travel = std::max(hit.fraction * drop - skin, 0.0f);
      pos -= up * travel;
      if (hit.normal.y() >= walkable) {
        grounded = true;
        flags |= kCollidedBelow;
      } else {
        // Too steep to stand on: slide down along it with what is left of the fall.
        flags |= kCollidedSides;
        // With 0.1 of fall left and normal (0.8, 0.6, 0), the slide is (0.048, -0.064, 0).
        btVector3 slide = -up * (drop - travel);
        slide -= hit.normal * slide.dot(hit.normal);
        const SweepHit again = sweeper.sweep(pos, pos + slide);
        // `slide` is scaled by a fraction, so the skin is divided by its length; the 1e-6 floor
        // avoids dividing by zero.
        pos += slide * (again.hit ? std::max(again.fraction - skin / std::max(slide.length(), 1e-6f), 0.0f) : 1.0f);
      }
    }
  }

  // The rotation is unchanged, so the object shifts by the same amount as the capsule's centre.
  o.translate(toGlm(pos - start));
  // The Bullet object follows at once, so that later moves and queries this frame see it.
  const btTransform pose = toBt(o.position(), o.rotation()) * slot.offset;
  slot.co->setWorldTransform(pose);
  slot.co->setInterpolationWorldTransform(pose);
  s.world.updateSingleAabb(slot.co);
  // Read after the translation above, so the slot records the version that matches the pose just
  // written.
  slot.seenVersion = o.transformVersion();
  m.isGrounded = grounded;
  m.collisionFlags = flags;
  return flags;
}

}  // namespace bolt::physics
