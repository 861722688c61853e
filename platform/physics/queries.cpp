// Ray casts, line casts, sphere casts and sphere overlaps against the built world.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/world_state.h"

namespace bolt::physics {

namespace {

// Bullet's default ray against a convex shape is off by up to a centimetre on long rays; the
// GJK cast hits the surface.
constexpr unsigned kPreciseRays = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// A collider that the query's layer mask and trigger rule let through.
bool accepts(const PhysicsWorld::State& s, const btCollisionObject* co, uint32_t mask, QueryTriggers triggers) {
  const int32_t id = slotOf(co);
  if (id < 0) return false;
  const ColliderSlot& c = s.colliders[static_cast<size_t>(id)];
  if (((mask >> c.layer) & 1u) == 0) return false;
  return !(c.trigger && triggers == QueryTriggers::Ignore);
}

// A Bullet ray callback that only sees the colliders a query's mask and trigger choice accept.
template <class Base>
struct FilteredRay : Base {
  const PhysicsWorld::State& s;
  uint32_t mask;
  QueryTriggers triggers;
  FilteredRay(const PhysicsWorld::State& state, const btVector3& from, const btVector3& to, uint32_t m, QueryTriggers t)
      : Base(from, to), s(state), mask(m), triggers(t) {
    this->m_flags |= kPreciseRays;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return accepts(s, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
};
using ClosestRay = FilteredRay<btCollisionWorld::ClosestRayResultCallback>;
using AllRays = FilteredRay<btCollisionWorld::AllHitsRayResultCallback>;

// Whether a query that skips `ignore` and its children (the caster's own body) sees `co`.
bool outside(const PhysicsWorld::State& s, const btCollisionObject* co, const Object* ignore) {
  if (!ignore) return true;
  const Object& o = s.colliders[static_cast<size_t>(slotOf(co))].collider->object();
  return &o != ignore && !o.isChildOf(*ignore);
}

// A sweep that sees what the mask and trigger choice accept, less the caster's own colliders.
struct FilteredSweep : btCollisionWorld::ClosestConvexResultCallback {
  const PhysicsWorld::State& s;
  uint32_t mask;
  QueryTriggers triggers;
  const Object* ignore;
  FilteredSweep(const PhysicsWorld::State& state, const btVector3& from, const btVector3& to, uint32_t m, QueryTriggers t,
                const Object* skip)
      : ClosestConvexResultCallback(from, to), s(state), mask(m), triggers(t), ignore(skip) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return accepts(s, co, mask, triggers) && outside(s, co, ignore);
  }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
  const PhysicsWorld::State& s;
  uint32_t mask;
  QueryTriggers triggers;
  const Object* ignore;
  std::vector<int32_t> ids;
  Overlaps(const PhysicsWorld::State& state, uint32_t m, QueryTriggers t, const Object* skip = nullptr)
      : s(state), mask(m), triggers(t), ignore(skip) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return accepts(s, co, mask, triggers) && outside(s, co, ignore);
  }
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper* b,
                           int, int) override {
    if (p.getDistance() <= 0) {
      // The probe is not in the world: whichever side has a slot is the collider found.
      const int32_t ia = slotOf(a->getCollisionObject()), ib = slotOf(b->getCollisionObject());
      ids.push_back(ia >= 0 ? ia : ib);
    }
    return 0;
  }
};

// Bullet's rays are segments; an endless ray stops ten kilometres out, far beyond any level
// yet short enough for single precision along the way.
constexpr float kFarAway = 1e4f;

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                QueryTriggers triggers) {
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return std::nullopt;
  const Vec3 unit = direction / length;
  return linecast(origin, origin + unit * std::min(maxDistance, kFarAway), layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::linecast(Vec3 from, Vec3 to, uint32_t layerMask, QueryTriggers triggers) {
  flush();
  const float length = glm::length(to - from);
  if (!(length > 0)) return std::nullopt;
  ClosestRay ray(*s_, toBt(from), toBt(to), layerMask, triggers);
  s_->world.rayTest(toBt(from), toBt(to), ray);
  if (!ray.hasHit()) return std::nullopt;
  const int32_t id = slotOf(ray.m_collisionObject);
  return RaycastHit{s_->colliders[static_cast<size_t>(id)].collider, toGlm(ray.m_hitPointWorld),
                    toGlm(ray.m_hitNormalWorld.normalized()), ray.m_closestHitFraction * length};
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
  flush();
  std::vector<RaycastHit> hits;
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return hits;
  const float reach = std::min(maxDistance, kFarAway);
  const Vec3 to = origin + direction / length * reach;
  AllRays ray(*s_, toBt(origin), toBt(to), layerMask, triggers);
  s_->world.rayTest(toBt(origin), toBt(to), ray);
  for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
    const int32_t id = slotOf(ray.m_collisionObjects[i]);
    hits.push_back({s_->colliders[static_cast<size_t>(id)].collider, toGlm(ray.m_hitPointWorld[i]),
                    toGlm(ray.m_hitNormalWorld[i].normalized()), ray.m_hitFractions[i] * reach});
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   uint32_t layerMask, QueryTriggers triggers, const Object* ignore) {
  flush();
  const float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
  const float reach = std::min(maxDistance, kFarAway);
  const Vec3 to = origin + direction / length * reach;
  btSphereShape sphere(radius);
  const btTransform start(btQuaternion::getIdentity(), toBt(origin)), end(btQuaternion::getIdentity(), toBt(to));
  // A sweep does not see what it starts inside; a camera whose pivot grazes a wall must.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(start);
  Overlaps inside(*s_, layerMask, triggers, ignore);
  s_->world.contactTest(&probe, inside);
  if (!inside.ids.empty()) {
    const int32_t id = *std::min_element(inside.ids.begin(), inside.ids.end());
    if (id >= 0) return RaycastHit{s_->colliders[static_cast<size_t>(id)].collider, origin, -direction / length, 0.0f};
  }
  FilteredSweep sweep(*s_, start.getOrigin(), end.getOrigin(), layerMask, triggers, ignore);
  s_->world.convexSweepTest(&sphere, start, end, sweep);
  if (!sweep.hasHit()) return std::nullopt;
  const int32_t id = slotOf(sweep.m_hitCollisionObject);
  return RaycastHit{s_->colliders[static_cast<size_t>(id)].collider, toGlm(sweep.m_hitPointWorld),
                    toGlm(sweep.m_hitNormalWorld.normalized()), sweep.m_closestHitFraction * reach};
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, uint32_t layerMask, QueryTriggers triggers) {
  flush();
  std::vector<Collider*> found;
  if (!(radius > 0)) return found;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  Overlaps overlaps(*s_, layerMask, triggers);
  s_->world.contactTest(&probe, overlaps);
  std::sort(overlaps.ids.begin(), overlaps.ids.end());
  overlaps.ids.erase(std::unique(overlaps.ids.begin(), overlaps.ids.end()), overlaps.ids.end());
  // Slot ids are reused, so order by the colliders' objects instead: creation order.
  for (int32_t id : overlaps.ids)
    if (id >= 0) found.push_back(s_->colliders[static_cast<size_t>(id)].collider);
  std::sort(found.begin(), found.end(),
            [](const Collider* a, const Collider* b) {
              return a->object().serial() != b->object().serial() ? a->object().serial() < b->object().serial()
                                                                  : a->serial() < b->serial();
            });
  return found;
}

}  // namespace bolt::physics
