/*
 * Connects collider components to the physics world. Enabling, disabling and destruction are
 * passed on if the engine has a world, and otherwise do nothing. Each `shapeDesc` packs the
 * current fields into the value the world builds from.
 */
#include "platform/physics/colliders.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bolt::physics {

void Collider::onEnable() {
  if (PhysicsWorld* w = worldOf(engine())) w->colliderEnabled(*this);
}

void Collider::onDisable() {
  if (PhysicsWorld* w = worldOf(engine())) w->colliderDisabled(*this);
}

void Collider::destroyed() {
  if (PhysicsWorld* w = worldOf(engine())) w->colliderRemoved(*this);
}

// Needs both a world and a collider on `other`; without either it logs and changes nothing.
void Collider::IgnoreCollision(Object* other, bool ignore) {
  PhysicsWorld* w = worldOf(engine());
  Collider* c = other ? other->get<Collider>() : nullptr;
  if (!w || !c) {
    engine().log().print("IgnoreCollision on {}: {} has no collider", object().name(), other ? other->name() : "null");
    return;
  }
  w->ignoreCollision(*this, *c, ignore);
}

// Starts at the collider's own object; an inactive or disabled body is passed over and the search
// continues upwards.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Object* o = &object(); o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

ShapeDesc BoxCollider::shapeDesc() const {
  return {.kind = ShapeDesc::Kind::Box, .size = size, .center = center, .trigger = isTrigger};
}

ShapeDesc SphereCollider::shapeDesc() const {
  return {.kind = ShapeDesc::Kind::Sphere, .radius = radius, .center = center, .trigger = isTrigger};
}

ShapeDesc CapsuleCollider::shapeDesc() const {
  return {.kind = ShapeDesc::Kind::Capsule, .radius = radius, .height = height, .axis = axis, .center = center,
          .trigger = isTrigger};
}

ShapeDesc MeshCollider::shapeDesc() const {
  // Carries no geometry, so edits to the lists leave it equal; `Rebuild` has to announce them.
  return {.kind = ShapeDesc::Kind::Mesh, .center = center, .trigger = isTrigger};
}

void MeshCollider::Rebuild() {
  // Raised before the world is called, so the rebuild already sees the new version.
  ++geometryVersion_;
  if (PhysicsWorld* w = worldOf(engine())) w->rebuildCollider(*this);
}

}  // namespace bolt::physics
