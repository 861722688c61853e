#pragma once
// Reflection: component types, their fields, operations and class-wide members by the names
// the game uses. Scene files, UI bindings, send-message, copying and the automation driver all
// go through this. Type metadata is program data, like a vtable: registered once per process.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/ref.h"
#include "platform/core/types.h"

namespace bolt {

class Component;
class Object;

// Value types

enum class Kind { Bool, Int, Float, String, Vector2, Vector3, Vector4, Rotation, Object, Component, Asset, List, Record };

struct TypeDesc;

/// A named, typed slot inside an owner (a component, a record, or nothing for class-wide).
struct FieldDesc {
  std::string name;
  const TypeDesc* type = nullptr;
  /// Address of the value inside `owner`; owner is a Component* for component fields,
  /// the record for record fields and ignored for class-wide fields.
  std::function<void*(void* owner)> address;
};

/// Describes how a value of one C++ type is laid out for reflection.
struct TypeDesc {
  Kind kind = Kind::Int;
  std::string name{};
  const TypeDesc* element = nullptr;     // List
  std::vector<FieldDesc> fields{};       // Record
  std::type_index target = typeid(void); // Component: the referenced component's C++ type
  std::string assetKind{};               // Asset: "template", "clip", "material", ...
  size_t (*size)(const void*) = nullptr;     // List
  void (*resize)(void*, size_t) = nullptr;   // List
  void* (*at)(void*, size_t) = nullptr;      // List

  const FieldDesc* field(std::string_view n) const;
};

template <class T>
const TypeDesc* typeOf();

/// Registered plain records (stat lines, per-level entries) get their description here.
template <class T>
struct RecordInfo {
  static TypeDesc& desc() {
    static TypeDesc d{.kind = Kind::Record};
    return d;
  }
};

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type { using Elem = E; };
template <class T> struct IsCompRef : std::false_type {};
template <class C> struct IsCompRef<CompRef<C>> : std::true_type { using Target = C; };

template <class T>
const TypeDesc* typeOf() {
  if constexpr (std::is_same_v<T, bool>) { static const TypeDesc d{.kind = Kind::Bool, .name = "bool"}; return &d; }
  else if constexpr (std::is_same_v<T, int>) { static const TypeDesc d{.kind = Kind::Int, .name = "int"}; return &d; }
  else if constexpr (std::is_same_v<T, float>) { static const TypeDesc d{.kind = Kind::Float, .name = "float"}; return &d; }
  else if constexpr (std::is_same_v<T, std::string>) { static const TypeDesc d{.kind = Kind::String, .name = "string"}; return &d; }
  else if constexpr (std::is_same_v<T, Vec2>) { static const TypeDesc d{.kind = Kind::Vector2, .name = "vec2"}; return &d; }
  else if constexpr (std::is_same_v<T, Vec3>) { static const TypeDesc d{.kind = Kind::Vector3, .name = "vec3"}; return &d; }
  else if constexpr (std::is_same_v<T, Vec4>) { static const TypeDesc d{.kind = Kind::Vector4, .name = "vec4"}; return &d; }
  else if constexpr (std::is_same_v<T, Quat>) { static const TypeDesc d{.kind = Kind::Rotation, .name = "rotation"}; return &d; }
  else if constexpr (std::is_same_v<T, ObjectRef>) { static const TypeDesc d{.kind = Kind::Object, .name = "object"}; return &d; }
  else if constexpr (std::is_base_of_v<AssetRef, T>) {
    static const TypeDesc d{.kind = Kind::Asset, .name = std::string(T::kKind), .assetKind = std::string(T::kKind)};
    return &d;
  } else if constexpr (IsCompRef<T>::value) {
    static const TypeDesc d{.kind = Kind::Component, .name = "component", .target = typeid(typename IsCompRef<T>::Target)};
    return &d;
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Elem;
    static const TypeDesc d{
        .kind = Kind::List,
        .name = "list",
        .element = typeOf<E>(),
        .size = [](const void* v) { return static_cast<const T*>(v)->size(); },
        .resize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); },
        .at = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; },
    };
    return &d;
  } else {
    static_assert(std::is_class_v<T>, "unsupported field type");
    return &RecordInfo<T>::desc();
  }
}

// Operations

/// An operation argument or result: int, float, bool, string or object.
using Arg = std::variant<std::monostate, int, float, bool, std::string, ObjectRef>;
enum class ArgKind { None, Int, Float, Bool, String, Object };

std::string_view argKindName(ArgKind k);

/// A named operation with its real signature; `self` is null for class-wide operations.
struct OpDesc {
  std::string name;
  std::vector<ArgKind> params;
  ArgKind result = ArgKind::None;
  std::function<Arg(void* self, std::span<const Arg> args)> invoke;
};

/// Converts arguments to an operation's parameter kinds (ints widen to floats, whole floats
/// narrow to ints); fails with a message naming the bad argument.
std::variant<std::vector<Arg>, std::string> coerceArgs(const OpDesc& op, std::span<const Arg> args);

// Hooks

enum class Hook : uint32_t {
  Created, Enable, Disable, Start, Update, LateUpdate, FixedUpdate,
  TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, DrawGui, Destroyed,
};
constexpr uint32_t hookBit(Hook h) { return 1u << static_cast<uint32_t>(h); }

/// How long a class-wide field keeps what the game wrote into it.
enum class Lifetime {
  /// Kept for the whole run (stars, the volume switch, touch smoothing, car-slot flags, the
  /// pending reward kind). A class-wide field registered without a lifetime has this one.
  Run,
  /// Back to its default when the gameplay level starts (the level counters: NOK, Kill_Check,
  /// PlayerDead ...), through `Registry::resetLevelFields`.
  Level,
};

std::string_view lifetimeName(Lifetime l);

/// One class-wide variable, however many types list it: its default (its value when it was
/// first registered) and its lifetime.
struct ClassField {
  /// "Type.field" of its first registration.
  std::string name;
  const TypeDesc* type = nullptr;
  const void* address = nullptr;
  Lifetime lifetime = Lifetime::Run;
  /// Whether some registration named the lifetime (one that did not takes Run, and yields to
  /// one that does).
  bool lifetimeGiven = false;
  /// Writes the default back.
  std::function<void()> restore;
};


/// Everything the engine knows about one registered component type.
struct ComponentType {
  std::string name;
  std::type_index cppType = typeid(void);
  const ComponentType* base = nullptr;
  std::function<std::unique_ptr<Component>()> factory;
  uint32_t hooks = 0;
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;
  std::vector<FieldDesc> staticFields;
  std::vector<OpDesc> staticOps;

  bool has(Hook h) const { return (hooks & hookBit(h)) != 0; }
  bool isA(const ComponentType& other) const;
  /// Field, operation or class-wide member by name, searching base types too.
  const FieldDesc* findField(std::string_view n) const;
  const OpDesc* findOp(std::string_view n) const;
  const FieldDesc* findStaticField(std::string_view n) const;
  const OpDesc* findStaticOp(std::string_view n) const;
};

template <class T>
class TypeBuilder;
template <class T>
class RecordBuilder;

/// The process-wide table of registered types.
class Registry {
 public:
  static Registry& get();

  /// Starts (or, when already registered, skips) the registration of component type T.
  template <class T>
  TypeBuilder<T> type(std::string name);
  template <class T>
  RecordBuilder<T> record(std::string name);

  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(std::type_index t) const;
  /// The registered type T, running T's own `reflect()` on first use. A type that is still not
  /// registered after that is a programming error: it asserts, naming the type; where
  /// assertions are off it prints the same message and answers a placeholder that no component
  /// is and that cannot be added (no factory), so `get<T>()` finds nothing and `add<T>()` fails.
  template <class T>
  const ComponentType& of();
  const std::vector<const ComponentType*>& all() const { return order_; }

  /// Records a class-wide variable under `owner` (a type's `staticField` does this; so does
  /// code whose variables belong to no component type). The first registration of a variable
  /// takes its value now as the default; a later one under another name shares that record and
  /// may give the lifetime the first left out. Two registrations naming different lifetimes
  /// are a programming error (asserts; the first stands).
  template <class M>
  void classField(std::string_view owner, std::string_view name, M* value, std::optional<Lifetime> lifetime);
  /// The record of the variable at `address`, or null when it is not registered.
  const ClassField* findClassField(const void* address) const;
  /// Every class-wide field in registration order.
  const std::vector<std::unique_ptr<ClassField>>& classFields() const { return classFields_; }
  /// Puts every class-wide field of level lifetime back to its default; the game calls this as
  /// the gameplay scene starts. Fields kept for the run are untouched.
  void resetLevelFields();
  /// Puts every class-wide field of every type back to its default, whatever its lifetime (the
  /// test fixture does, before and after each test, so that no test leaks into the next).
  void resetAllClassFields();

 private:
  ComponentType* add(std::string name, std::type_index t);
  const ComponentType& unregistered(std::type_index t);
  ClassField* recordClassField(std::string_view owner, std::string_view name, const TypeDesc* type, void* address,
                               std::function<void()> restore);
  void settleLifetime(ClassField& f, Lifetime lifetime, std::string_view registeredAs);
  std::vector<std::unique_ptr<ComponentType>> owned_;
  // The first type registered under a name keeps it; implicit names can clash (same-named
  // classes in different files), and such a type is still found by its C++ type.
  std::unordered_map<std::string, ComponentType*> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
  std::vector<const ComponentType*> order_;
  // Placeholders answered for unregistered types; never found by name or type.
  std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> unregistered_;
  std::vector<std::unique_ptr<ClassField>> classFields_;
  std::unordered_map<const void*, ClassField*> classFieldAt_;
};

}  // namespace bolt

#include "platform/core/registry_builders.h"
