#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_state.h"

namespace bolt::physics {

namespace {

int clampLayer(int layer) { return layer >= 0 && layer < kLayerCount ? layer : 0; }

template <class Slot>
int32_t allocate(std::vector<Slot>& slots, std::vector<int32_t>& freeList) {
  if (!freeList.empty()) {
    const int32_t id = freeList.back();
    freeList.pop_back();
    return id;
  }
  slots.emplace_back();
  return static_cast<int32_t>(slots.size() - 1);
}

}  // namespace

float dampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const int32_t a = slotOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const int32_t b = slotOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  return a >= 0 && b >= 0 && state->mayTouch(a, b);
}

const KindsOfType& PhysicsWorld::State::kindsOf(const Component& c) {
  const auto [it, isNew] = kinds.try_emplace(&c.type());
  if (isNew) {
    KindsOfType& k = it->second;
    k.rigidbody = dynamic_cast<const Rigidbody*>(&c) != nullptr;
    k.collider = dynamic_cast<const Collider*>(&c) != nullptr;
    k.mesh = dynamic_cast<const MeshCollider*>(&c) != nullptr;
    k.mover = dynamic_cast<const CharacterMover*>(&c) != nullptr;
    if (const auto* interest = dynamic_cast<const ContactInterest*>(&c))
      k.interestAt = reinterpret_cast<const char*>(interest) - reinterpret_cast<const char*>(&c);
  }
  return it->second;
}

PhysicsWorld::State::State() {
  filter.state = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  sphereBox.install(dispatcher, config, true);
  boxSphere.install(dispatcher, config, false);
  // Static colliders only move when teleported, and the sync updates their bounds then.
  world.setForceUpdateAllAabbs(false);
  std::fill(std::begin(layerMatrix), std::end(layerMatrix), kAllLayers);
}

PhysicsWorld::State::~State() {
  // Constraints first, then every object, while the world still knows them.
  for (JointSlot& j : joints)
    if (j.constraint) world.removeConstraint(j.constraint.get());
  for (ColliderSlot& c : colliders)
    if (c.ownObject) world.removeCollisionObject(c.ownObject.get());
  for (BodySlot& b : bodies)
    if (b.body) world.removeRigidBody(b.body.get());
}

bool PhysicsWorld::State::mayTouch(int32_t ia, int32_t ib) const {
  const ColliderSlot& a = colliders[static_cast<size_t>(ia)];
  const ColliderSlot& b = colliders[static_cast<size_t>(ib)];
  if (a.owner == b.owner) return false;
  if (((layerMatrix[a.layer] >> b.layer) & 1u) == 0) return false;
  if (a.motion != Motion::Dynamic && b.motion != Motion::Dynamic) {
    // Nothing here moves by itself: only a trigger swept by a moving collider reports.
    if (!(a.trigger || b.trigger)) return false;
    if (a.motion == Motion::Static && b.motion == Motion::Static) return false;
  }
  // A trigger pair has no response to give: it is worth testing only if something hears of it.
  if ((a.trigger || b.trigger) && (a.filter.interest & b.filter.tagBit) == 0 && (b.filter.interest & a.filter.tagBit) == 0)
    return false;
  if (a.hasIgnores && b.hasIgnores && ignored.count(pairKey(ia, ib))) return false;
  return true;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), s_(std::make_unique<State>()) {
  s_->world.setGravity(toBt(gravity_));
  s_->fixedDt = engine.time().fixedDeltaTime;
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
  // A second world would orphan the first one's objects and its place among the systems.
  if (PhysicsWorld* existing = engine.service<PhysicsWorld>()) return *existing;
  PhysicsWorld& w = engine.setService(std::make_shared<PhysicsWorld>(engine));
  engine.addSystem(&w);
  return w;
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return s_->world; }

void PhysicsWorld::physicsStep(Engine&, float dt) {
  if (dt != s_->fixedDt) {
    // Drag is kept as Bullet's damping per second, which depends on the step length.
    s_->fixedDt = dt;
    for (BodySlot& b : s_->bodies)
      if (b.body) b.body->setDamping(dampingFor(b.drag, dt), dampingFor(b.angularDrag, dt));
  }
  syncBeforeStep();
  syncJoints(dt);
  s_->world.stepSimulation(dt, 0);
  writeBack();
  collectEvents();
  deliverEvents();
}

// Settings.

void PhysicsWorld::setGravity(Vec3 g) {
  gravity_ = g;
  s_->world.setGravity(toBt(g));
  for (BodySlot& b : s_->bodies)
    if (b.body && b.gravity && !b.kinematic) {
      b.body->setGravity(toBt(g));
      b.body->activate();
    }
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  a = clampLayer(a);
  b = clampLayer(b);
  const uint32_t before = s_->layerMatrix[a];
  auto set = [&](int x, int y) {
    if (collide) s_->layerMatrix[x] |= 1u << y;
    else s_->layerMatrix[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  if (s_->layerMatrix[a] == before) return;
  // Pairs that exist already were let through by the old matrix: build everything again.
  for (ColliderSlot& c : s_->colliders)
    if (c.collider && c.co) invalidate(*c.object);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  return ((s_->layerMatrix[clampLayer(a)] >> clampLayer(b)) & 1u) != 0;
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  if (a.worldId_ < 0 || b.worldId_ < 0 || &a == &b) return;
  const uint64_t key = pairKey(a.worldId_, b.worldId_);
  if (ignore) {
    if (!s_->ignored.insert(key).second) return;
    s_->colliders[static_cast<size_t>(a.worldId_)].hasIgnores = true;
    s_->colliders[static_cast<size_t>(b.worldId_)].hasIgnores = true;
  } else if (s_->ignored.erase(key) == 0) {
    return;
  }
  // Re-adding both drops their existing pairs; the filter decides them afresh.
  invalidate(a.object());
  invalidate(b.object());
}

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
  return a.worldId_ >= 0 && b.worldId_ >= 0 && s_->ignored.count(pairKey(a.worldId_, b.worldId_)) > 0;
}

// Registration from the components' hooks.

void PhysicsWorld::colliderEnabled(Collider& c) {
  if (c.worldId_ < 0) {
    c.worldId_ = allocate(s_->colliders, s_->freeColliders);
    ColliderSlot& slot = s_->colliders[static_cast<size_t>(c.worldId_)];
    slot.collider = &c;
    slot.object = &c.object();
  }
  if (s_->kindsOf(c).mover) invalidateTree(c.object());
  else invalidate(c.object());
}

void PhysicsWorld::colliderDisabled(Collider& c) {
  if (c.worldId_ < 0) return;
  if (s_->kindsOf(c).mover) invalidateTree(c.object());
  else invalidate(c.object());
}

void PhysicsWorld::colliderRemoved(Collider& c) {
  if (c.worldId_ < 0) return;
  const int32_t id = c.worldId_;
  invalidate(c.object());  // takes its Bullet objects out now; the rest of the object is rebuilt
  ColliderSlot& slot = s_->colliders[static_cast<size_t>(id)];
  if (slot.hasIgnores) std::erase_if(s_->ignored, [id](uint64_t k) { return pairFirst(k) == id || pairSecond(k) == id; });
  // A new generation: pairs remembered from the last step no longer match, so nothing about
  // this collider is reported again, not even an exit.
  const uint32_t generation = slot.generation + 1;
  slot = ColliderSlot{};
  slot.generation = generation;
  s_->freeColliders.push_back(id);
  c.worldId_ = -1;
}

void PhysicsWorld::bodyEnabled(Rigidbody& b) {
  if (b.worldId_ < 0) {
    b.worldId_ = allocate(s_->bodies, s_->freeBodies);
    BodySlot& slot = s_->bodies[static_cast<size_t>(b.worldId_)];
    slot.rb = &b;
    slot.object = &b.object();
  }
  // Colliders below the object ride on this body now (or no longer): rebuild them all.
  invalidateTree(b.object());
}

void PhysicsWorld::invalidateTree(Object& root) {
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    invalidate(*o);
    for (Object* ch : o->children()) stack.push_back(ch);
  }
}

void PhysicsWorld::bodyDisabled(Rigidbody& b) {
  if (b.worldId_ >= 0) bodyEnabled(b);  // the same rebuild; build() skips the disabled body
}

void PhysicsWorld::bodyRemoved(Rigidbody& b) {
  if (b.worldId_ < 0) return;
  const int32_t id = b.worldId_;
  invalidate(b.object());
  s_->bodies[static_cast<size_t>(id)] = BodySlot{};
  s_->freeBodies.push_back(id);
  b.worldId_ = -1;
}

void PhysicsWorld::jointEnabled(HingeJoint& j) {
  if (j.worldId_ < 0) {
    j.worldId_ = allocate(s_->joints, s_->freeJoints);
    JointSlot& slot = s_->joints[static_cast<size_t>(j.worldId_)];
    slot.joint = &j;
    slot.object = &j.object();
  }
  s_->joints[static_cast<size_t>(j.worldId_)].dirty = true;
}

void PhysicsWorld::jointDisabled(HingeJoint& j) {
  if (j.worldId_ < 0) return;
  JointSlot& slot = s_->joints[static_cast<size_t>(j.worldId_)];
  if (slot.constraint) s_->world.removeConstraint(slot.constraint.get());
  slot.constraint.reset();
  slot.a = slot.b = nullptr;
  slot.dirty = true;
}

void PhysicsWorld::jointRemoved(HingeJoint& j) {
  if (j.worldId_ < 0) return;
  jointDisabled(j);
  s_->joints[static_cast<size_t>(j.worldId_)] = JointSlot{};
  s_->freeJoints.push_back(j.worldId_);
  j.worldId_ = -1;
}

void PhysicsWorld::rebuildCollider(Collider& c) {
  if (c.worldId_ >= 0) invalidate(c.object());
}

bool PhysicsWorld::bodySleeping(const Rigidbody& b) const {
  if (b.worldId_ < 0) return false;
  const BodySlot& slot = s_->bodies[static_cast<size_t>(b.worldId_)];
  return slot.body && slot.body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wakeBody(Rigidbody& b) {
  if (b.worldId_ < 0) return;
  BodySlot& slot = s_->bodies[static_cast<size_t>(b.worldId_)];
  if (slot.body) slot.body->activate(true);
}

}  // namespace bolt::physics
