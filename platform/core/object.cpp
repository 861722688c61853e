/*
 * Keeps one node of the object tree consistent as its name, activity, pose, parent and components
 * change. Pose is lazy: setters store local values and mark the subtree dirty, and refreshPose
 * later rebuilds the world values from the parent's. Activity is eager: a change updates the flags
 * of the whole affected subtree, then hands the changed objects to the engine for their hooks.
 * setParent ties these together, since a new parent can alter the scene, pending removal, pose and
 * activity at once.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"

namespace bolt {

Object* ObjectRef::get() const {
  // Generation 0 is the null reference, answered without needing an engine.
  if (generation == 0) return nullptr;
  Engine* e = Engine::current();
  return e ? e->resolve(*this) : nullptr;
}

Object::~Object() = default;

void Object::setName(std::string name) {
  if (name == name_) return;
  // The index entry is filed under the old name, so it has to go before name_ changes. Objects in
  // a dormant scene are not indexed, hence the same test on both sides.
  if (!scene_->dormant()) Scene::indexRemove(scene_->byName_, name_, this);
  name_ = std::move(name);
  if (!scene_->dormant()) Scene::indexAdd(scene_->byName_, name_, this);
}

void Object::setTag(std::string tag) {
  if (tag == tag_) return;
  if (!scene_->dormant()) Scene::indexRemove(scene_->byTag_, tag_, this);
  tag_ = std::move(tag);
  if (!scene_->dormant()) Scene::indexAdd(scene_->byTag_, tag_, this);
}

std::string Object::path() const {
  std::vector<const Object*> chain;
  for (const Object* o = this; o; o = o->parent_) chain.push_back(o);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Object* o = *it;
    out += '/';
    out += o->name_;
    // Same-named siblings get their index so that the path finds this very object. Roots of
    // the running scene and of the persistent one count as one list, running scene first,
    // as Engine::findPath reads them.
    size_t nth = 0, same = 0;
    // Leaves in nth how many same-named siblings come before o, and in same how many there are.
    // For children Gem, Box, Gem, the last one gets nth 1 and same 2, so its step reads "Gem[1]".
    // The counters run on across calls, which is how two root lists number as one.
    auto count = [&](const std::vector<Object*>& siblings) {
      for (const Object* s : siblings) {
        if (s->name_ != o->name_) continue;
        if (s == o) nth = same;
        ++same;
      }
    };
    const bool worldRoot = !o->parent_ && (o->scene_ == engine_->active_.get() || o->scene_ == engine_->persistent_.get());
    if (o->parent_) {
      count(o->parent_->children_);
    } else if (worldRoot) {
      count(engine_->active_->roots());
      count(engine_->persistent_->roots());
    } else {
      count(o->scene_->roots());
    }
    // A name that itself ends in "]" always gets an index, or the path would misread it.
    if (same > 1 || o->name_.ends_with(']')) out += "[" + std::to_string(nth) + "]";
  }
  return out;
}

void Object::setActive(bool on) {
  if (on == activeSelf_) return;
  activeSelf_ = on;
  refreshActive(true);
}

void Object::collectChanged(std::pmr::vector<Object*>& out) {
  const bool wanted = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // An object whose state does not change shields its children, as their state depends on it and
  // on their own flags. Parents are listed before their children.
  if (wanted == activeInHierarchy_) return;
  activeInHierarchy_ = wanted;
  out.push_back(this);
  for (Object* c : children_) c->collectChanged(out);
}

void Object::refreshActive(bool notify) {
  const bool before = activeInHierarchy_;
  const bool wanted = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (wanted == before) return;
  // Pooled effects switch on and off all the time: a small subtree's list stays on the stack.
  std::array<std::byte, 32 * sizeof(Object*)> stack;
  std::pmr::monotonic_buffer_resource arena(stack.data(), stack.size());
  std::pmr::vector<Object*> changed(&arena);
  collectChanged(changed);
  // The flags are already updated here, so they stay right even when no hooks run, and the first
  // hook to run sees the whole subtree in its final state.
  if (!notify || !engine_->hooksLive(*this)) return;
  if (wanted) {
    for (Object* o : changed) engine_->objectActivated(*o);
  } else {
    for (Object* o : changed) engine_->objectDeactivated(*o);
    // Deactivation ends the sequences of every object that went inactive, in one sweep.
    engine_->stopSequencesOf(changed);
  }
}

// Both branches visit the whole subtree, so each setter costs in proportion to the number of
// descendants, even when nobody reads a pose in between.
void Object::invalidatePose() {
  ++transformVersion_;
  if (poseDirty_) {
    // Children of a dirty object are dirty already; they still moved, so bump them.
    for (Object* c : children_) c->invalidatePose();
    return;
  }
  poseDirty_ = true;
  for (Object* c : children_) c->invalidatePose();
}

void Object::refreshPose() const {
  if (!poseDirty_) return;
  if (parent_) {
    const Vec3 pp = parent_->position();
    const Quat pr = parent_->rotation();
    const Vec3 ps = parent_->lossyScale();
    // The local offset is scaled, then rotated, then moved by the parent. With an unrotated parent
    // at (10,0,0) of scale 2, a local (1,0,0) lands at (12,0,0).
    worldPosition_ = pp + pr * (ps * localPosition_);
    worldRotation_ = glm::normalize(pr * localRotation_);
    worldScale_ = ps * localScale_;
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  poseDirty_ = false;
}

void Object::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  invalidatePose();
}
void Object::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  invalidatePose();
}
void Object::setLocalScale(Vec3 s) {
  localScale_ = s;
  invalidatePose();
}

// An axis with zero scale has no inverse; answering 0 there keeps infinities and NaNs out of the
// stored pose.
static Vec3 safeDivide(Vec3 a, Vec3 b) {
  auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

void Object::setPosition(Vec3 p) {
  // Undoes the steps of refreshPose in reverse order: under that parent at (10,0,0) with scale 2,
  // a world (12,0,0) becomes (12 - 10) / 2 = 1 on x.
  if (parent_) localPosition_ = safeDivide(glm::inverse(parent_->rotation()) * (p - parent_->position()), parent_->lossyScale());
  else localPosition_ = p;
  invalidatePose();
}

void Object::setRotation(Quat q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  invalidatePose();
}

void Object::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Object::eulerAngles() const { return toEulerDegrees(rotation()); }
void Object::setEulerAngles(Vec3 degrees) { setRotation(eulerDegrees(degrees)); }
Vec3 Object::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Object::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Object::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 Object::transformPoint(Vec3 local) const { return position() + rotation() * (lossyScale() * local); }
Vec3 Object::inverseTransformPoint(Vec3 world) const {
  return safeDivide(glm::inverse(rotation()) * (world - position()), lossyScale());
}
Vec3 Object::transformDirection(Vec3 local) const { return rotation() * local; }

void Object::lookAt(Vec3 target, Vec3 worldUp) {
  const Vec3 dir = target - position();
  // A target closer than about 1e-6 gives no usable direction, and normalizing a zero vector would
  // yield NaNs, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  const Vec3 f = glm::normalize(dir);
  // An up along the view (or none at all) has no sideways part; borrow an axis that has one.
  Vec3 up = worldUp;
  // f has length 1, so the cross product's length relative to up's is the sine of the angle
  // between them; the cutoff is about 0.006 degrees. Looking straight up with up (0,1,0), the
  // cross is zero and f.y is 1, so (1,0,0) is borrowed.
  if (glm::length(glm::cross(f, up)) < 1e-4f * glm::length(up) || glm::dot(up, up) < 1e-12f)
    up = std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  // quatLookAtLH points +Z at the target, our forward axis.
  setRotation(glm::quatLookAtLH(f, up));
}

void Object::setParent(Object* parent, bool keepWorldPose) {
  // Hanging an object under itself or a descendant would close a loop, and the walks up parent_
  // would not end.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
  // The world pose is read before the links change, because it is derived through the old parent.
  const Vec3 p = position();
  const Quat r = rotation();
  const Vec3 s = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  } else {
    scene_->removeRoot(this);
  }
  // moveSubtree leaves root lists alone, so the object leaves its old list above and joins a new
  // one below. With a null parent it becomes a root of the scene it is already in.
  if (parent && &parent->scene() != scene_) engine_->moveSubtree(*this, parent->scene());
  // Taken out of a parent that is being removed, this object lives on, unless it was removed
  // itself; hung under one that is, it goes with it.
  if (pendingRemoval_ != (parent && parent->pendingRemoval_) && !engine_->removalRequested(*this))
    engine_->markPending(*this, parent && parent->pendingRemoval_);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else scene_->addRoot(this);
  if (keepWorldPose) {
    poseDirty_ = true;
    setPosition(p);
    setRotation(r);
    // World scale is a per-axis product, so dividing by the new parent's scale restores it, except
    // on an axis where that scale is 0.
    if (parent_) localScale_ = safeDivide(s, parent_->lossyScale());
    else localScale_ = s;
  }
  invalidatePose();
  refreshActive(true);
}

bool Object::isChildOf(const Object& ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Object* Object::findChild(std::string_view relativePath) const {
  const Object* at = this;
  while (!relativePath.empty()) {
    const size_t slash = relativePath.find('/');
    const std::string_view step = relativePath.substr(0, slash);
    relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    // Empty steps are skipped, so "A//B" and "/A/B" read as "A/B", and an empty path answers this
    // object itself.
    if (step.empty()) continue;
    PathStep ps;
    if (!parsePathStep(step, ps)) return nullptr;
    const Object* next = nullptr;
    size_t seen = 0;
    for (const Object* c : at->children_)
      if (c->name_ == ps.name && seen++ == ps.index) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Object*>(at);
}

Component* Object::find(const ComponentType& type) const {
  for (const auto& c : components_)
    if (!c->removed_ && c->type_->isA(type)) return c.get();
  return nullptr;
}

Component* Object::componentBySerial(uint32_t serial) const {
  for (const auto& c : components_)
    if (c->serial_ == serial) return c->removed_ ? nullptr : c.get();
  return nullptr;
}

Component* Object::add(const ComponentType& type, const std::function<void(Component&)>& init) {
  if (!type.factory) {
    engine_->log().print("cannot add {}: it has no factory (abstract type)", type.name);
    return nullptr;
  }
  std::unique_ptr<Component> owned = type.factory();
  Component* c = owned.get();
  c->object_ = this;
  c->type_ = &type;
  c->serial_ = nextComponentSerial_++;
  components_.push_back(std::move(owned));
  // By now the component knows its object, type and serial and is in the list, so init can use
  // them. It runs before bringToLife so that the hooks find the values it set.
  if (init) init(*c);
  if (engine_->hooksLive(*this) && activeInHierarchy_) engine_->bringToLife(*c);
  return c;
}

void Object::removeComponent(Component* c) {
  if (!c || c->object_ != this || c->removed_) return;
  // Disabling comes before the removed mark. The component stays in components_ for now, skipped
  // by lookups and messages, and is queued by reference and serial rather than by pointer.
  c->setEnabled(false);
  c->removed_ = true;
  engine_->pendingComponentRemoval_.push_back({ref_, c->serial_});
}

int Object::sendMessage(std::string_view op, std::span<const Arg> args) {
  int ran = 0;
  // Index loop: an operation may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->removed_) continue;
    const OpDesc* d = c->type_->findOp(op);
    if (!d) continue;
    auto coerced = coerceArgs(*d, args);
    if (auto* err = std::get_if<std::string>(&coerced)) {
      engine_->log().print("message {} to {}: {}", op, name_, *err);
      continue;
    }
    d->invoke(c, std::get<std::vector<Arg>>(coerced));
    ++ran;
  }
  return ran;
}

void Object::destroy() { engine_->destroy(this); }

}  // namespace bolt
