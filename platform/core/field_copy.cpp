/*
 * Copies reflected values by walking their type descriptions: plain kinds are assigned through a
 * cast, while lists and records recurse until they reach such kinds. Object references pass
 * through the caller's remap on the way, so a copied hierarchy can point into itself.
 */
#include "platform/core/field_copy.h"

namespace bolt {

// The casts are unchecked, so T must be the real type behind both pointers, and dst must already
// hold a live T because this assigns rather than constructs.
template <class T>
static void assign(void* dst, const void* src) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

void copyValue(void* dst, const void* src, const TypeDesc& t, const RefRemap& remap) {
  switch (t.kind) {
    case Kind::Bool: assign<bool>(dst, src); break;
    case Kind::Int: assign<int>(dst, src); break;
    case Kind::Float: assign<float>(dst, src); break;
    case Kind::String: assign<std::string>(dst, src); break;
    case Kind::Vector2: assign<Vec2>(dst, src); break;
    case Kind::Vector3: assign<Vec3>(dst, src); break;
    case Kind::Vector4: assign<Vec4>(dst, src); break;
    case Kind::Rotation: assign<Quat>(dst, src); break;
    case Kind::Asset: assign<AssetRef>(dst, src); break;
    case Kind::Object: *static_cast<ObjectRef*>(dst) = remap(*static_cast<const ObjectRef*>(src)); break;
    case Kind::Component: {
      // Copies keep their components' serials, so only the object part changes.
      const auto& s = *static_cast<const ComponentHandle*>(src);
      auto& d = *static_cast<ComponentHandle*>(dst);
      d.object = remap(s.object);
      d.serial = s.serial;
      break;
    }
    case Kind::List: {
      const size_t n = t.size(src);
      // Resizing comes first so that every index below n exists in dst; an empty source leaves dst
      // empty.
      t.resize(dst, n);
      for (size_t i = 0; i < n; ++i) copyValue(t.at(dst, i), t.at(const_cast<void*>(src), i), *t.element, remap);
      break;
    }
    case Kind::Record:
      for (const FieldDesc& f : t.fields) copyValue(f.address(dst), f.address(const_cast<void*>(src)), *f.type, remap);
      break;
  }
}

void copyFields(Component& dst, const Component& src, const RefRemap& remap) {
  for (const ComponentType* t = &src.type(); t; t = t->base)
    for (const FieldDesc& f : t->fields)
      copyValue(f.address(&dst), f.address(const_cast<Component*>(&src)), *f.type, remap);
}

}  // namespace bolt
