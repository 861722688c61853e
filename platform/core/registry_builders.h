/*
 * Turns C++ members, functions and statics into type-erased descriptors held by the registry.
 * Registry::type and Registry::record hand out a builder over a new entry, or over null when the
 * entry exists, and chained calls append to that entry. Fields become closures that compute an
 * address, while operations go through detail::makeOp, which unpacks Arg values, calls the
 * function and packs its result. Registry::of runs a type's reflect() when the type is first asked
 * for, which lets TypeBuilder::base pull in a base on demand.
 */
#pragma once
// The fluent registration builders: `Registry::get().type<T>("Name").field(...).op(...)`.
// Included by registry.h; not meant to be included on its own.
#include <cassert>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "platform/core/component.h"

namespace bolt {

namespace detail {

template <class A>
using Bare = std::remove_cvref_t<A>;

// References and const are stripped first, so a const std::string& and a std::string both give
// String. An unsupported type such as double stops the build here instead of failing at a call.
template <class A>
constexpr ArgKind argKindOf() {
  using B = Bare<A>;
  if constexpr (std::is_same_v<B, void>) return ArgKind::None;
  else if constexpr (std::is_same_v<B, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<B, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<B, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<B, std::string> || std::is_same_v<B, std::string_view>) return ArgKind::String;
  else if constexpr (std::is_same_v<B, ObjectRef> || std::is_same_v<B, Object*>) return ArgKind::Object;
  else static_assert(sizeof(B) == 0, "operation arguments are int, float, bool, string or object");
}

// Converts nothing: std::get throws std::bad_variant_access when the variant holds another kind,
// so an int meant for a float parameter has to go through coerceArgs first. The string branches
// refer to the text inside the Arg, which must outlive the call.
template <class A>
decltype(auto) fromArg(const Arg& a) {
  using B = Bare<A>;
  if constexpr (std::is_same_v<B, int>) return std::get<int>(a);
  else if constexpr (std::is_same_v<B, float>) return std::get<float>(a);
  else if constexpr (std::is_same_v<B, bool>) return std::get<bool>(a);
  else if constexpr (std::is_same_v<B, std::string>) return std::get<std::string>(a);
  else if constexpr (std::is_same_v<B, std::string_view>) return std::string_view(std::get<std::string>(a));
  else if constexpr (std::is_same_v<B, ObjectRef>) return std::get<ObjectRef>(a);
  else if constexpr (std::is_same_v<B, Object*>) return std::get<ObjectRef>(a).get();
}

// A null Object* becomes an empty ObjectRef, so the result still holds the object alternative and
// not std::monostate. A string_view is copied into a std::string because the returned Arg must own
// its text.
template <class R>
Arg toArg(R&& r) {
  using B = Bare<R>;
  if constexpr (std::is_same_v<B, Object*>) return r ? r->ref() : ObjectRef{};
  else if constexpr (std::is_same_v<B, std::string_view>) return std::string(r);
  else return Arg(std::forward<R>(r));
}

template <class R, class... A, class F>
OpDesc makeOp(std::string name, F call) {
  static_assert(sizeof...(A) <= 3, "operations take at most three arguments");
  OpDesc op;
  op.name = std::move(name);
  op.params = {argKindOf<A>()...};
  op.result = argKindOf<R>();
  op.invoke = [call](void* self, std::span<const Arg> args) -> Arg {
    // Pairs each parameter type with its position: for a signature (int, float), args[0] is read
    // as int and args[1] as float. The span must hold at least as many entries as params, since
    // this is plain indexing.
    return [&]<size_t... I>(std::index_sequence<I...>) -> Arg {
      if constexpr (std::is_void_v<R>) {
        call(self, fromArg<A>(args[I])...);
        return {};
      } else {
        return toArg(call(self, fromArg<A>(args[I])...));
      }
    }(std::index_sequence_for<A...>{});
  };
  return op;
}

// A type overrides a hook when `&T::hook` is no longer the base class's member.
template <class T>
constexpr uint32_t hookMask() {
  // The type of &T::hook names the class that declares the hook, so one declared in an
  // intermediate base sets the bit for T too. A type declaring only start and update gets 8 + 16 =
  // 24. Each hook name must be accessible here and not overloaded, or taking its address does not
  // compile.
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::created), void (Component::*)()>) m |= hookBit(Hook::Created);
  if constexpr (!std::is_same_v<decltype(&T::onEnable), void (Component::*)()>) m |= hookBit(Hook::Enable);
  if constexpr (!std::is_same_v<decltype(&T::onDisable), void (Component::*)()>) m |= hookBit(Hook::Disable);
  if constexpr (!std::is_same_v<decltype(&T::start), void (Component::*)()>) m |= hookBit(Hook::Start);
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= hookBit(Hook::Update);
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= hookBit(Hook::LateUpdate);
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= hookBit(Hook::FixedUpdate);
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Component&)>) m |= hookBit(Hook::TriggerEnter);
  if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Component&)>) m |= hookBit(Hook::TriggerStay);
  if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Component&)>) m |= hookBit(Hook::TriggerExit);
  if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(const Collision&)>) m |= hookBit(Hook::CollisionEnter);
  if constexpr (!std::is_same_v<decltype(&T::drawGui), void (Component::*)()>) m |= hookBit(Hook::DrawGui);
  if constexpr (!std::is_same_v<decltype(&T::destroyed), void (Component::*)()>) m |= hookBit(Hook::Destroyed);
  return m;
}

}  // namespace detail

/// Registers fields, operations and class-wide members of component type T.
/// When T was registered already every call is a no-op, so registration may run twice.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType* t) : t_(t) {}

  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    // This may run B's own reflect(), so a base with one need not be registered before its derived
    // types.
    if (t_) t_->base = &Registry::get().of<B>();
    return *this;
  }

  template <class M, class C>
  TypeBuilder& field(std::string name, M C::*member) {
    // C is deduced apart from T because a member inherited from a base keeps that base in its
    // pointer type, even when written as &T::member.
    static_assert(std::is_base_of_v<C, T>);
    if (t_)
      t_->fields.push_back({std::move(name), typeOf<M>(), [member](void* owner) -> void* {
                              // The owner was a Component* before it became void*, so it must
                              // return to that type before going down to T*. With several bases
                              // the two addresses can differ, and a direct cast would skip the
                              // adjustment.
                              return &(static_cast<T*>(static_cast<Component*>(owner))->*member);
                            }});
    return *this;
  }

  template <class R, class C, class... A>
  TypeBuilder& op(std::string name, R (C::*fn)(A...)) {
    if (t_)
      t_->ops.push_back(detail::makeOp<R, A...>(std::move(name), [fn](void* self, auto&&... a) -> R {
        return (static_cast<T*>(static_cast<Component*>(self))->*fn)(std::forward<decltype(a)>(a)...);
      }));
    return *this;
  }
  template <class R, class C, class... A>
  TypeBuilder& op(std::string name, R (C::*fn)(A...) const) {
    if (t_)
      t_->ops.push_back(detail::makeOp<R, A...>(std::move(name), [fn](void* self, auto&&... a) -> R {
        return (static_cast<const T*>(static_cast<Component*>(self))->*fn)(std::forward<decltype(a)>(a)...);
      }));
    return *this;
  }

  /// A class-wide field. Its value now is its default; `lifetime` says when it goes back to it
  /// (`Lifetime::Level`: as the gameplay level starts). Without one it is kept for the run.
  template <class M>
  TypeBuilder& staticField(std::string name, M* value, std::optional<Lifetime> lifetime = std::nullopt) {
    if (!t_) return *this;
    // Must come before the name is moved into the descriptor below, since classField is given only
    // a view of it.
    Registry::get().classField(t_->name, name, value, lifetime);
    t_->staticFields.push_back({std::move(name), typeOf<M>(), [value](void*) -> void* { return value; }});
    return *this;
  }

  template <class R, class... A>
  TypeBuilder& staticOp(std::string name, R (*fn)(A...)) {
    if (t_)
      t_->staticOps.push_back(detail::makeOp<R, A...>(
          std::move(name), [fn](void*, auto&&... a) -> R { return fn(std::forward<decltype(a)>(a)...); }));
    return *this;
  }

 private:
  ComponentType* t_;
};

/// Registers the fields of a plain record type used inside component fields.
template <class T>
class RecordBuilder {
 public:
  explicit RecordBuilder(TypeDesc* d) : d_(d) {}
  template <class M>
  RecordBuilder& field(std::string name, M T::*member) {
    if (d_)
      d_->fields.push_back(
          {std::move(name), typeOf<M>(), [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
    return *this;
  }

 private:
  TypeDesc* d_;
};

template <class T>
TypeBuilder<T> Registry::type(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  if (byType_.count(typeid(T))) return TypeBuilder<T>(nullptr);
  ComponentType* t = add(std::move(name), typeid(T));
  // Abstract types and types without a default constructor keep an empty factory; they can still
  // be described and serve as a base.
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    t->factory = [] { return std::unique_ptr<Component>(new T()); };
  t->hooks = detail::hookMask<T>();
  return TypeBuilder<T>(t);
}

template <class T>
RecordBuilder<T> Registry::record(std::string name) {
  // typeOf() hands out this same static descriptor, so a pointer taken by a field or list before
  // the record is registered sees the fields added later.
  TypeDesc& d = RecordInfo<T>::desc();
  // A non-empty name marks the record as registered; with an empty one, a second registration
  // would append the fields again.
  if (!d.name.empty()) return RecordBuilder<T>(nullptr);
  d.name = std::move(name);
  return RecordBuilder<T>(&d);
}

template <class T>
const ComponentType& Registry::of() {
  if (const ComponentType* t = find(typeid(T))) return *t;
  // A type first used from code registers itself through its static reflect(), so its fields
  // are never lost. A reflect() inherited from a base registers the base only: still an error.
  if constexpr (requires { T::reflect(); }) T::reflect();
  if (const ComponentType* t = find(typeid(T))) return *t;
  return unregistered(typeid(T));
}

template <class M>
void Registry::classField(std::string_view owner, std::string_view name, M* value, std::optional<Lifetime> lifetime) {
  // The lambda copies the value as it stands at this call, so registration has to precede the
  // game's first write. The variable itself is held by raw pointer and must outlive the entry.
  ClassField* f = recordClassField(owner, name, typeOf<M>(), value, [value, initial = *value] { *value = initial; });
  if (lifetime) settleLifetime(*f, *lifetime, fmt::format("{}.{}", owner, name));
}

template <class T>
CompRef<T>::CompRef(T* c) {
  if (c) handle = c->handle();
}

}  // namespace bolt
