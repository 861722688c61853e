#pragma once
// Component: the base of every behaviour attached to an object.
#include <cstdint>

#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/types.h"

namespace bolt {

class Engine;
class Object;
struct ComponentType;

/// What a collision reports to each of the two objects: the other collider and the contact.
struct Collision {
  Component* collider = nullptr;  ///< the other object's collider; valid during the call only
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 relativeVelocity{0};
};

/// Base of all components. The engine calls a hook only for types that override it (decided
/// when the type is registered), so hooks must stay public. Lifetime: owned by its object;
/// handles (`handle()`, CompRef) read null once the component or its object is removed.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  Engine& engine() const;
  const ComponentType& type() const { return *type_; }
  uint32_t serial() const { return serial_; }
  ComponentHandle handle() const;

  bool enabled() const { return enabled_; }
  /// Calls onEnable/onDisable when the change matters (the object is active in hierarchy).
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  /// Starts a sequence owned by this component's object: it runs at once up to its first wait,
  /// and ends when the object is deactivated or removed or the scene changes.
  SequenceHandle startSequence(Sequence s);
  void stopSequence(SequenceHandle h);
  /// Ends every sequence this component started.
  void stopAllSequences();

  // Hooks
  virtual void created() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onTriggerEnter(Component& /*other*/) {}
  virtual void onTriggerStay(Component& /*other*/) {}
  virtual void onTriggerExit(Component& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*c*/) {}
  virtual void drawGui() {}
  virtual void destroyed() {}

 private:
  friend class Object;
  friend class Engine;
  friend class Scene;

  static constexpr int kListCount = 4;  // update, late update, fixed update, gui
  Object* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  uint32_t serial_ = 0;
  bool enabled_ = true;
  bool createdCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool removed_ = false;
  int32_t listSlot_[kListCount] = {-1, -1, -1, -1};
};

}  // namespace bolt
