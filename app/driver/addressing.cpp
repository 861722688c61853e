/*
 * Turns the words of a driver command into objects, components and fields, with an error text for
 * each way that can fail. Resolution goes in layers: an address gives an object, a type name gives
 * a component on it, and a dotted path gives a spot inside a field. The result is a pair of read
 * and write functions with a label for messages. Resolving changes nothing in the scene; that
 * happens only when the write function runs.
 */
#include "app/driver/addressing.h"

#include <fmt/format.h>

#include "app/driver/driver.h"

namespace bolt::app {

using data::Json;

// The form is checked before the search, so a bare word such as Player and a proper address with
// no object behind it give different errors.
Result<Object*> resolveObject(const Engine& engine, std::string_view path) {
  const bool addressable = path.starts_with('/') || path.starts_with("name:") || path.starts_with("tag:");
  if (!addressable) return fail(fmt::format("'{}' is not an object address (use /A/B, name:X or tag:X)", path));
  if (Object* o = engine.findPath(path)) return o;
  return fail(fmt::format("no object at '{}'", path));
}

Result<Object*> resolveObjectArg(const Engine& engine, Args& args, std::string_view key) {
  const std::string path = args.string(key);
  if (!args.ok()) return args.error();
  return resolveObject(engine, path);
}

Result<const ComponentType*> resolveType(std::string_view typeName) {
  if (const ComponentType* t = Registry::get().find(typeName)) return t;
  return fail(fmt::format("unknown component type '{}'", typeName));
}

// The type is looked up first, so an unknown type name and a component the object lacks are told
// apart.
Result<Component*> resolveComponent(const Object& o, std::string_view typeName) {
  auto type = resolveType(typeName);
  if (!type) return Error{type.error()};
  if (Component* c = o.find(**type)) return c;
  return fail(fmt::format("{} has no {}", o.path(), typeName));
}

// JSON null succeeds with an empty reference, so a caller can ask for no object; that is not the
// same as an error.
Result<ObjectRef> objectFromJson(const Engine& engine, const Json& j) {
  if (j.is_null()) return ObjectRef{};
  if (!j.is_string()) return fail(fmt::format("an object is given by its path or null, got {}", describeJson(j)));
  auto o = resolveObject(engine, j.get<std::string>());
  if (!o) return Error{o.error()};
  return (*o)->ref();
}

// Cuts at the first dot only: offset.x.y gives the name offset and the tail x.y, and a path
// without a dot has an empty tail. A dot at either end is refused, as it would leave one half
// empty.
Result<FieldPath> splitFieldPath(std::string_view path) {
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos) return FieldPath{path, {}};
  if (dot == 0 || dot + 1 == path.size()) return fail(fmt::format("'{}' is not a field path (name.part.part)", path));
  return FieldPath{path.substr(0, dot), path.substr(dot + 1)};
}

Result<void> checkObjectName(std::string_view name) {
  if (name.empty()) return fail("a name cannot be empty (paths could not reach it)");
  if (name.find('/') != std::string_view::npos) return fail(fmt::format("'{}': a name cannot contain '/' (paths could not reach it)", name));
  return {};
}

std::vector<std::string> componentNames(const Object& o) {
  std::vector<std::string> names;
  for (const auto& c : o.components())
    if (o.componentBySerial(c->serial()) == c.get()) names.push_back(c->type().name);  // skips removed ones
  return names;
}

namespace {

// fromJson names the JSON pointer first; a driver value has none, so drop the empty one.
Error valueError(const std::string& label, const std::string& message) {
  std::string_view m = message;
  if (m.starts_with(": ")) m.remove_prefix(2);
  return fail(fmt::format("{}: {}", label, m));
}

// Decodes into a fresh value, so input of the wrong shape fails before a setter has touched the
// object.
template <class T>
Result<T> convert(const Driver& driver, const std::string& label, const Json& j) {
  T v{};
  if (auto r = data::fromJson(&v, *typeOf<T>(), j, driver.refs(), ""); !r) return valueError(label, r.error());
  return v;
}

// Both functions keep the raw address and a reference to the type, so the memory's owner must
// outlive them. Use the access within the command that resolved it.
FieldAccess reflected(Driver& driver, void* address, const TypeDesc& type, std::string label) {
  return {
      [&driver, address, &type] { return data::toJson(address, type, driver.refs()); },
      [&driver, address, &type, label](const Json& j) -> Result<void> {
        if (auto r = data::fromJson(address, type, j, driver.refs(), ""); !r) return valueError(label, r.error());
        return {};
      },
      label,
  };
}

// These fields go through the object's own getters and setters instead of a reflected address, so
// a write has whatever effects the setter has.
Result<FieldAccess> objectField(Driver& driver, Object& o, std::string_view field) {
  Engine& engine = driver.engine();
  const ObjectRef ref = o.ref();
  // Writes look the object up again: the access never holds a pointer beyond the command.
  auto target = [&engine, ref] { return engine.resolve(ref); };
  const std::string label = fmt::format("Object.{}", field);
  FieldAccess a;
  a.label = label;
  if (field == "active") {
    // The two flags differ under an inactive parent: a child whose own flag is on reads false here
    // and true as activeSelf.
    a.read = [target] { return Json(target()->activeInHierarchy()); };
    a.write = [label](const Json&) -> Result<void> {
      return fail(label + " is read only (it is active in hierarchy; set activeSelf)");
    };
  } else if (field == "activeSelf") {
    a.read = [target] { return Json(target()->activeSelf()); };
    a.write = [&driver, target, label](const Json& j) -> Result<void> {
      auto v = convert<bool>(driver, label, j);
      if (!v) return Error{v.error()};
      target()->setActive(*v);
      return {};
    };
  } else if (field == "name" || field == "tag") {
    const bool isName = field == "name";
    a.read = [target, isName] { return Json(isName ? target()->name() : target()->tag()); };
    a.write = [&driver, target, label, isName](const Json& j) -> Result<void> {
      auto v = convert<std::string>(driver, label, j);
      if (!v) return Error{v.error()};
      if (!isName) {
        target()->setTag(std::move(*v));
        return {};
      }
      // Only a name is checked, since paths are built from names; a tag is taken as given.
      if (auto ok = checkObjectName(*v); !ok) return valueError(label, ok.error());
      target()->setName(std::move(*v));
      return {};
    };
  } else if (field == "position") {
    a.read = [&driver, target] {
      const Vec3 p = target()->position();
      return data::toJson(&p, *typeOf<Vec3>(), driver.refs());
    };
    a.write = [&driver, target, label](const Json& j) -> Result<void> {
      auto v = convert<Vec3>(driver, label, j);
      if (!v) return Error{v.error()};
      target()->setPosition(*v);
      return {};
    };
  } else if (field == "rotation") {
    a.read = [&driver, target] {
      const Vec3 euler = target()->eulerAngles();
      return data::toJson(&euler, *typeOf<Vec3>(), driver.refs());
    };
    a.write = [&driver, target, label](const Json& j) -> Result<void> {
      auto v = convert<Vec3>(driver, label, j);
      if (!v) return Error{v.error()};
      target()->setEulerAngles(*v);
      return {};
    };
  } else if (field == "parent") {
    a.read = [&driver, target] {
      Object* p = target()->parent();
      return driver.objectView(p ? p->ref() : ObjectRef{});
    };
    a.write = [&engine, target, label](const Json& j) -> Result<void> {
      auto p = objectFromJson(engine, j);
      if (!p) return valueError(label, p.error());
      Object* self = target();
      Object* parent = p->get();
      // The new parent may be neither the object nor one below it, or the hierarchy would close
      // into a loop: with B under A, A cannot go under B. A null parent passes and leaves the
      // object without one.
      if (parent == self || (parent && parent->isChildOf(*self)))
        return fail(fmt::format("{}: {} cannot go under itself", label, self->path()));
      self->setParent(parent);
      return {};
    };
  } else {
    return fail(fmt::format("Object has no field '{}' (it has active, activeSelf, name, tag, position, rotation, parent)", field));
  }
  return a;
}

// The text is cut twice: T.offset.x gives the type T, then the field offset with the tail x. The
// first dot ends the type name, so a type name that itself holds a dot cannot be reached.
Result<FieldAccess> staticField(Driver& driver, std::string_view qualified) {
  const size_t dot = qualified.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == qualified.size())
    return fail(fmt::format("\"static\" must be \"Type.field\", got '{}'", qualified));
  auto type = resolveType(qualified.substr(0, dot));
  if (!type) return Error{type.error()};
  auto path = splitFieldPath(qualified.substr(dot + 1));
  if (!path) return Error{path.error()};
  const FieldDesc* f = (*type)->findStaticField(path->name);
  if (!f) return fail(fmt::format("{} has no class-wide field '{}'", (*type)->name, path->name));
  // No instance is passed, as a class-wide field belongs to the type.
  auto target = data::walkFieldPath(nullptr, *f, path->tail);
  if (!target) return Error{target.error()};
  return reflected(driver, target->address, *target->type, std::string(qualified));
}

}  // namespace

// A static argument is tried first, and when it is given the object, component and field arguments
// are not read.
Result<FieldAccess> resolveField(Driver& driver, Args& args) {
  if (auto qualified = args.optString("static")) return staticField(driver, *qualified);
  // The outcome is held back until the other arguments are read, so a bad argument is reported
  // before a missing object.
  auto object = resolveObjectArg(driver.engine(), args);
  const std::string component = args.string("component");
  const std::string field = args.string("field");
  if (!args.ok()) return args.error();
  if (!object) return Error{object.error()};
  // Tested before the type lookup, because this name stands for the object itself.
  if (component == kObjectPseudoComponent) return objectField(driver, **object, field);

  auto found = resolveComponent(**object, component);
  if (!found) return Error{found.error()};
  Component* c = *found;
  const std::string label = fmt::format("{}.{}", component, field);
  // Handled ahead of the reflected fields so that a write goes through setEnabled. The functions
  // hold a handle, not the component pointer.
  if (field == "enabled") {
    const ComponentHandle h = c->handle();
    return FieldAccess{
        [h] { return Json(h.get()->enabled()); },
        [&driver, h, label](const Json& j) -> Result<void> {
          auto v = convert<bool>(driver, label, j);
          if (!v) return Error{v.error()};
          h.get()->setEnabled(*v);
          return {};
        },
        label,
    };
  }
  auto path = splitFieldPath(field);
  if (!path) return Error{path.error()};
  const FieldDesc* f = c->type().findField(path->name);
  if (!f) return fail(fmt::format("{} has no field '{}'", component, path->name));
  auto target = data::walkFieldPath(c, *f, path->tail);
  if (!target) return Error{target.error()};
  return reflected(driver, target->address, *target->type, label);
}

}  // namespace bolt::app
