/*
 * Holds the descriptions of component types and of class-wide fields, and answers lookups by name,
 * C++ type or address. Types are added once and then found through two maps; member lookups start
 * at a type and climb its base chain. Class-wide fields are recorded first, then given a lifetime,
 * which decides whether a level reset restores them. Descriptions are heap-allocated and owned
 * here, so the raw pointers in the maps and those handed out stay valid as more are added.
 * Arguments for a named operation are checked and converted against its parameter list.
 */
#include "platform/core/registry.h"

#include <cxxabi.h>

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

namespace bolt {

// Searches this description's own fields only, with no climb to a base as ComponentType::findField
// does.
const FieldDesc* TypeDesc::field(std::string_view n) const {
  for (const FieldDesc& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

std::string_view argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  // Reached only by a value outside the enum.
  return "?";
}

// Relies on ArgKind listing its kinds in the same order as the alternatives of Arg; changing one
// order without the other would mislabel arguments.
static ArgKind kindOf(const Arg& a) { return static_cast<ArgKind>(a.index()); }

// Whole and inside int's range: converting anything else would be undefined or lossy.
static bool wholeInt(float f) { return f == std::floor(f) && f >= -2147483648.0f && f < 2147483648.0f; }

// Returns either the complete converted list or an error text, never a partly converted list. The
// count must match exactly, as there are no default arguments.
std::variant<std::vector<Arg>, std::string> coerceArgs(const OpDesc& op, std::span<const Arg> args) {
  if (args.size() != op.params.size())
    return fmt::format("{} takes {} argument(s), got {}", op.name, op.params.size(), args.size());
  std::vector<Arg> out;
  out.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    const ArgKind want = op.params[i];
    const Arg& a = args[i];
    // An argument of the wanted kind passes unchanged; the branches below are the only conversions
    // allowed.
    if (kindOf(a) == want) {
      out.push_back(a);
    } else if (want == ArgKind::Float && std::holds_alternative<int>(a)) {
      out.emplace_back(static_cast<float>(std::get<int>(a)));
    } else if (want == ArgKind::Int && std::holds_alternative<float>(a) && wholeInt(std::get<float>(a))) {
      // 2.0 becomes 2, while 2.5 falls through to the error. NaN does too, because it never equals
      // its own floor.
      out.emplace_back(static_cast<int>(std::get<float>(a)));
    } else if (want == ArgKind::Object && std::holds_alternative<std::monostate>(a)) {
      // An empty argument serves as the null object.
      out.emplace_back(ObjectRef{});
    } else {
      return fmt::format("{}: argument {} must be {}, got {}", op.name, i + 1, argKindName(want),
                         argKindName(kindOf(a)));
    }
  }
  return out;
}

// Compares addresses, not names, and starts at the type itself, so a type is also its own kind.
bool ComponentType::isA(const ComponentType& other) const {
  for (const ComponentType* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// `get` picks which list of each type to search. The most derived type comes first, so its member
// hides one of the same name in a base.
template <class V, class Get>
static auto findIn(const ComponentType* t, std::string_view n, Get get) -> const V* {
  for (; t; t = t->base)
    for (const V& v : get(*t))
      if (v.name == n) return &v;
  return nullptr;
}

const FieldDesc* ComponentType::findField(std::string_view n) const {
  // The `auto&` return is needed: returning the list by value would leave the found pointer aimed
  // at a destroyed copy.
  return findIn<FieldDesc>(this, n, [](const ComponentType& t) -> auto& { return t.fields; });
}
const OpDesc* ComponentType::findOp(std::string_view n) const {
  return findIn<OpDesc>(this, n, [](const ComponentType& t) -> auto& { return t.ops; });
}
const FieldDesc* ComponentType::findStaticField(std::string_view n) const {
  return findIn<FieldDesc>(this, n, [](const ComponentType& t) -> auto& { return t.staticFields; });
}
const OpDesc* ComponentType::findStaticOp(std::string_view n) const {
  return findIn<OpDesc>(this, n, [](const ComponentType& t) -> auto& { return t.staticOps; });
}

Registry& Registry::get() {
  // Built on first use, so code running during static initialisation can already register types.
  static Registry r;
  return r;
}

ComponentType* Registry::add(std::string name, std::type_index t) {
  auto owned = std::make_unique<ComponentType>();
  ComponentType* type = owned.get();
  // Copied here because `name` is moved into the map below.
  type->name = name;
  type->cppType = t;
  owned_.push_back(std::move(owned));
  // try_emplace leaves an existing entry alone, so a name already taken keeps finding its first
  // type, whereas the C++ type maps to the latest description.
  byName_.try_emplace(std::move(name), type);
  byType_[t] = type;
  order_.push_back(type);
  return type;
}

namespace {
std::string readableName(std::type_index t) {
  int status = 0;
  // The demangled text is malloc'ed, so it is copied into `out` and then released with free. When
  // demangling fails, the raw type name is used.
  char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : t.name();
  std::free(name);
  return out;
}
}  // namespace

const ComponentType& Registry::unregistered(std::type_index t) {
  // The placeholder is kept per type, so the returned reference stays valid. It enters neither
  // lookup map, and find() still returns nullptr for the type.
  auto& placeholder = unregistered_[t];
  if (!placeholder) {
    placeholder = std::make_unique<ComponentType>();
    placeholder->name = readableName(t);
    placeholder->cppType = t;
    // Once per type: a lookup in a per-frame path would otherwise flood the output.
    std::fprintf(stderr,
                 "ERROR: component type %s is not registered: give it a static reflect() that calls "
                 "Registry::get().type<T>(\"Name\"), and call it from its folder's register list\n",
                 placeholder->name.c_str());
  }
  // Stops a build with asserts on every such call; with NDEBUG the caller continues with the
  // placeholder.
  assert(!"a component type used from code is not registered (see the message above)");
  return *placeholder;
}

std::string_view lifetimeName(Lifetime l) { return l == Lifetime::Level ? "level" : "run"; }

ClassField* Registry::recordClassField(std::string_view owner, std::string_view name, const TypeDesc* type,
                                       void* address, std::function<void()> restore) {
  // The address identifies a field. Recording it again, even under another name, returns the first
  // record and drops the new type and restore function.
  if (auto it = classFieldAt_.find(address); it != classFieldAt_.end()) return it->second;
  auto f = std::make_unique<ClassField>();
  f->name = fmt::format("{}.{}", owner, name);
  f->type = type;
  f->address = address;
  f->restore = std::move(restore);
  ClassField* raw = f.get();
  classFields_.push_back(std::move(f));
  classFieldAt_[address] = raw;
  return raw;
}

void Registry::settleLifetime(ClassField& f, Lifetime lifetime, std::string_view registeredAs) {
  // The flag tells a lifetime that was set from one that merely holds its initial value. After a
  // first call with Level, a second with Level is silent, and one with Run is reported and changes
  // nothing.
  if (!f.lifetimeGiven) {
    f.lifetime = lifetime;
    f.lifetimeGiven = true;
    return;
  }
  if (f.lifetime == lifetime) return;
  // A string_view need not end in a null character, hence the explicit length for `registeredAs`
  // and the std::string copies of the lifetime names.
  std::fprintf(stderr, "ERROR: class-wide field %.*s is registered with a %s lifetime, but %s said %s; %s stands\n",
               static_cast<int>(registeredAs.size()), registeredAs.data(), std::string(lifetimeName(lifetime)).c_str(),
               f.name.c_str(), std::string(lifetimeName(f.lifetime)).c_str(), std::string(lifetimeName(f.lifetime)).c_str());
  assert(!"one class-wide field registered with two lifetimes (see the message above)");
}

const ClassField* Registry::findClassField(const void* address) const {
  auto it = classFieldAt_.find(address);
  return it == classFieldAt_.end() ? nullptr : it->second;
}

void Registry::resetLevelFields() {
  // Restores run in the order the fields were recorded. Each must hold a callable, since calling
  // an empty std::function throws.
  for (const auto& f : classFields_)
    if (f->lifetime == Lifetime::Level) f->restore();
}

void Registry::resetAllClassFields() {
  // Ignores the lifetime, so fields kept for the whole run are restored as well.
  for (const auto& f : classFields_) f->restore();
}

const ComponentType* Registry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* Registry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace bolt
