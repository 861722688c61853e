#pragma once
// Weak handles to objects and components. Game code keeps these, never raw pointers,
// across frames: a removed object's handles read as null.
#include <cstdint>
#include <functional>

namespace bolt {

class Object;
class Component;

/// Weak handle to an Object: slot index + generation; generation 0 is null.
/// `get()` resolves against the running engine and returns nullptr once the object is removed.
struct ObjectRef {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool isNull() const { return generation == 0; }
  /// True while the object exists (it may be inactive).
  bool isValid() const { return get() != nullptr; }
  explicit operator bool() const { return isValid(); }
  Object* get() const;
  Object* operator->() const { return get(); }
  bool operator==(const ObjectRef&) const = default;
};

/// Untyped handle to one component: its object plus the component's serial on that object.
struct ComponentHandle {
  ObjectRef object;
  uint32_t serial = 0;

  bool isNull() const { return serial == 0; }
  Component* get() const;
  bool operator==(const ComponentHandle&) const = default;
};

/// Typed weak handle to a component; reads null when the component or its object is gone.
template <class T>
struct CompRef {
  ComponentHandle handle;

  CompRef() = default;
  CompRef(T* c);  // defined in component.h
  T* get() const { return static_cast<T*>(handle.get()); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isValid() const { return get() != nullptr; }
  bool operator==(const CompRef&) const = default;
};

}  // namespace bolt

template <>
struct std::hash<bolt::ObjectRef> {
  size_t operator()(const bolt::ObjectRef& r) const noexcept {
    return (static_cast<size_t>(r.generation) << 32) ^ r.index;
  }
};
