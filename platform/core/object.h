#pragma once
// Object: a named node of a scene with a transform, children and components.
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/core/types.h"

namespace bolt {

class Engine;
class Scene;

/// A scene object. Lifetime: created and removed only through the Engine (removal is deferred
/// to the end of the frame); keep an ObjectRef, not the pointer, across frames.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  ObjectRef ref() const { return ref_; }
  Engine& engine() const { return *engine_; }
  Scene& scene() const { return *scene_; }
  /// Creation order over the whole run; lookups by tag and name keep this order.
  uint64_t serial() const { return serial_; }

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  /// Full path from the scene root: "/Canvas/Panel/Score".
  std::string path() const;

  // Activation
  bool activeSelf() const { return activeSelf_; }
  /// Itself and all of its parents are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Runs created/enabled or disabled hooks for the part of the hierarchy whose state changes;
  /// deactivation ends the sequences owned by those objects.
  void setActive(bool on);
  bool pendingRemoval() const { return pendingRemoval_; }

  // Transform (world unless named local)
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  // Inline so that a scan over many objects reads a clean pose without a call.
  Vec3 position() const {
    if (poseDirty_) refreshPose();
    return worldPosition_;
  }
  Quat rotation() const {
    if (poseDirty_) refreshPose();
    return worldRotation_;
  }
  Vec3 lossyScale() const {
    if (poseDirty_) refreshPose();
    return worldScale_;
  }
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setPositionAndRotation(Vec3 p, Quat q);
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 degrees);
  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const;
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  void lookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));
  /// Bumped whenever this object's world pose may have changed (physics uses it to follow moves).
  uint32_t transformVersion() const { return transformVersion_; }

  // Hierarchy
  Object* parent() const { return parent_; }
  /// Re-parents (nullptr: to the scene root), keeping the world pose when asked.
  void setParent(Object* parent, bool keepWorldPose = true);
  const std::vector<Object*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Object* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  /// Descendant by relative path "A/B[1]/C"; nullptr when there is none.
  Object* findChild(std::string_view relativePath) const;
  bool isChildOf(const Object& ancestor) const;
  Object* root();

  // Components
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// First component of the type or of a type derived from it.
  Component* find(const ComponentType& type) const;
  template <class T>
  T* get() const { return static_cast<T*>(find(Registry::get().of<T>())); }
  template <class T>
  std::vector<T*> getAll() const;
  /// First matching component on this object or its descendants (depth first).
  template <class T>
  T* getInChildren(bool includeInactive = false) const;
  template <class T>
  T* getInParent() const;
  /// Adds a component as the engine would: `init` sets fields first, then created and enabled
  /// run when the object is active, and start runs before its first update.
  Component* add(const ComponentType& type, const std::function<void(Component&)>& init = {});
  template <class T>
  T* add() { return static_cast<T*>(add(Registry::get().of<T>())); }
  /// Disables the component now and removes it at the end of the frame.
  void removeComponent(Component* c);
  Component* componentBySerial(uint32_t serial) const;

  /// Calls the named operation on every component that has it; no error when none does.
  /// Returns how many components ran it.
  int sendMessage(std::string_view op, std::span<const Arg> args = {});

  /// Removes this object (and its children) at the end of the frame.
  void destroy();

 private:
  friend class Engine;
  friend class Scene;
  Object() = default;

  void invalidatePose();
  void refreshPose() const;
  void refreshActive(bool notify);
  void collectChanged(std::pmr::vector<Object*>& out);

  // What a scan over tagged objects reads (active, clean pose, position) shares a cache line.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  mutable bool poseDirty_ = true;
  bool pendingRemoval_ = false;
  mutable Vec3 worldPosition_{0};
  Engine* engine_ = nullptr;
  Scene* scene_ = nullptr;
  ObjectRef ref_;
  uint64_t serial_ = 0;
  std::string name_, tag_;
  int layer_ = 0;
  bool removalRequested_ = false;  // destroy() was called on this very object
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint32_t nextComponentSerial_ = 1;

  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  uint32_t transformVersion_ = 0;
};

template <class T>
std::vector<T*> Object::getAll() const {
  std::vector<T*> out;
  const ComponentType& t = Registry::get().of<T>();
  for (const auto& c : components_)
    if (!c->removed_ && c->type().isA(t)) out.push_back(static_cast<T*>(c.get()));
  return out;
}

template <class T>
T* Object::getInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* c = get<T>()) return c;
  for (Object* ch : children_)
    if (T* c = ch->getInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <class T>
T* Object::getInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* c = o->get<T>()) return c;
  return nullptr;
}

}  // namespace bolt
