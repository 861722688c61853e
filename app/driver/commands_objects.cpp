/*
 * Lets commands inspect and change the object world: look up one object, dump a tree, move, spawn,
 * build, extend and destroy. Handlers read their arguments through Args, resolve paths to objects,
 * and answer with an error before changing an object if something does not fit, so a rejected
 * command leaves nothing half-built. Component settings take two routes: collider and body are
 * parsed into plain structs first, while the fields of an added component are tried on a scratch
 * instance and then applied again to the real one.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/driver/addressing.h"
#include "app/driver/args.h"
#include "app/driver/commands.h"
#include "app/driver/driver.h"
#include "platform/data/scene_files.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"

namespace bolt::app {

namespace {

// As field values show them, so that find and get agree to the digit.
Json vec3Json(const Driver& d, Vec3 v) { return data::toJson(&v, *typeOf<Vec3>(), d.refs()); }

std::vector<std::string> childNames(const Object& o) {
  std::vector<std::string> names;
  for (const Object* c : o.children()) names.push_back(c->name());
  return names;
}

Reply find(Driver& d, const Json& command) {
  Args args(command);
  auto o = resolveObjectArg(d.engine(), args);
  if (!o) return Error{o.error()};
  const Object& x = **o;
  return valueReply(Json{{"path", x.path()},
                         {"name", x.name()},
                         {"tag", x.tag()},
                         {"active", x.activeInHierarchy()},
                         {"activeSelf", x.activeSelf()},
                         {"position", vec3Json(d, x.position())},
                         {"rotation", vec3Json(d, x.eulerAngles())},
                         {"children", childNames(x)},
                         {"components", componentNames(x)}});
}

// Declared ahead because treeOf and treeNode call each other. It takes loose parts rather than an
// Object so that tree can also build a node for the scene, which is not an object.
Json treeNode(const std::string& name, const std::string& tag, bool active, std::vector<std::string> components,
              const std::vector<Object*>& children, long depth);

Json treeOf(const Object& o, long depth) {
  return treeNode(o.name(), o.tag(), o.activeInHierarchy(), componentNames(o), o.children(), depth);
}

// Below the depth limit a node keeps an empty child list.
Json treeNode(const std::string& name, const std::string& tag, bool active, std::vector<std::string> components,
              const std::vector<Object*>& children, long depth) {
  Json node{{"name", name}, {"tag", tag}, {"active", active}, {"components", std::move(components)}, {"children", Json::array()}};
  // A negative limit only moves further from zero, so -1 never stops the descent. With depth 1 a
  // node lists its children, and each of those comes back with an empty list.
  if (depth == 0) return node;  // cut off: the contract's keys only, so answers compare exactly
  for (const Object* c : children) node["children"].push_back(treeOf(*c, depth - 1));
  return node;
}

Reply tree(Driver& d, const Json& command) {
  Args args(command);
  const auto depth = args.optInteger("depth");
  // Presence alone decides, so a path of the wrong type fails in resolveObjectArg rather than
  // yielding the whole world.
  const bool whole = !args.has("path");
  if (!args.ok()) return args.error();
  if (depth && *depth < 0) return fail(fmt::format("\"depth\" must not be negative, got {}", *depth));
  const long limit = depth ? static_cast<long>(*depth) : -1;  // -1: no limit
  if (!whole) {
    auto o = resolveObjectArg(d.engine(), args);
    if (!o) return Error{o.error()};
    return valueReply(treeOf(**o, limit));
  }
  // The whole world: the scene as a node whose children are its roots, then the survivors'.
  Engine& e = d.engine();
  // A copy, because the persistent roots are appended to it and the scene's own list must not
  // change.
  std::vector<Object*> roots = e.activeScene().roots();
  const auto& kept = e.persistentScene().roots();
  roots.insert(roots.end(), kept.begin(), kept.end());
  // The scene node uses up one level: depth 0 gives it alone, depth 1 adds the roots without their
  // children.
  return valueReply(treeNode(e.scenes().currentName(), "", true, {}, roots, limit));
}

Reply move(Driver& d, const Json& command) {
  Args args(command);
  auto o = resolveObjectArg(d.engine(), args);
  // optVec3 lets an absent key pass, so the required position needs its own check; once ok()
  // holds, position has a value.
  if (!args.has("position")) args.problem("missing argument \"position\"");
  const auto position = args.optVec3("position");
  const auto rotation = args.optVec3("rotation");
  if (!args.ok()) return args.error();
  if (!o) return Error{o.error()};
  // The physics layer follows transformVersion, so a plain set is a teleport for it; a
  // dynamic body keeps its velocity, as it does when game code moves its object.
  (*o)->setPosition(*position);
  if (rotation) (*o)->setEulerAngles(*rotation);
  return Json::object();
}

Reply spawn(Driver& d, const Json& command) {
  Args args(command);
  std::string address = args.string("template");
  const auto position = args.optVec3("position");
  const auto rotation = args.optVec3("rotation");
  const auto name = args.optString("name");
  if (name)
    if (auto ok = checkObjectName(*name); !ok) args.problem(ok.error());
  if (!args.ok()) return args.error();
  // Both spellings work: "crate" becomes "template:crate", and an address that already has the
  // prefix stays as it is.
  if (!address.starts_with("template:")) address = "template:" + address;
  Engine& e = d.engine();
  auto* library = e.service<data::SceneLibrary>();
  if (!library) return fail("no content library is installed");
  auto prototype = library->prototype(e, address);
  if (!prototype) return Error{prototype.error()};
  const Object& source = **prototype;
  // When only one of position and rotation is given, the other comes from the prototype, since
  // this overload takes both.
  Object* copy = position || rotation ? e.instantiate(source, position.value_or(source.position()),
                                                      rotation ? eulerDegrees(*rotation) : source.rotation())
                                      : e.instantiate(source);
  // Renamed before the path is read, so the answer carries the new name.
  if (name) copy->setName(*name);
  return valueReply(copy->path());
}

// What `create` makes of its `collider` and `body` arguments, read and checked before
// anything is made.
struct ColliderArg {
  // The initial values below stand for keys the command leaves out; shape has none and must be
  // given.
  std::string shape;
  Vec3 size{1};
  float radius = 0.5f;
  float height = 2.0f;
  bool trigger = false;
};

struct BodyArg {
  float mass = 1.0f;
  bool kinematic = false;
  bool gravity = true;
};

// A positive number at `key` of `j` into `out`; false (with `problem` set) when it is not one.
bool positiveNumber(const Json& j, const char* key, const std::string& where, float& out, std::string& problem) {
  if (!j.contains(key)) return true;
  const Json& v = j[key];
  // The negated comparison refuses NaN along with zero and negatives.
  if (!v.is_number() || !(v.get<double>() > 0)) {
    problem = fmt::format("{}.{} must be a positive number, got {}", where, key, describeJson(v));
    return false;
  }
  out = v.get<float>();
  return true;
}

// Like positiveNumber, an absent key returns true and leaves the default in `out`; numbers such as
// 0 or 1 are refused as flags.
bool flag(const Json& j, const char* key, const std::string& where, bool& out, std::string& problem) {
  if (!j.contains(key)) return true;
  if (!j[key].is_boolean()) {
    problem = fmt::format("{}.{} must be true or false, got {}", where, key, describeJson(j[key]));
    return false;
  }
  out = j[key].get<bool>();
  return true;
}

// Names a misspelt or misplaced key, which the readers would otherwise ignore in favour of a
// default.
bool onlyKeys(const Json& j, const std::vector<std::string_view>& keys, const std::string& where, std::string& problem) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(keys.begin(), keys.end(), [&](std::string_view k) { return it.key() == k; })) {
      problem = fmt::format("{} has no key \"{}\"", where, it.key());
      return false;
    }
  return true;
}

// Returns an empty optional with `problem` set at the first mismatch. The shape is read first
// because it decides which other keys are allowed.
std::optional<ColliderArg> readCollider(const Json& j, std::string& problem) {
  if (!j.is_object()) {
    problem = "\"collider\" must be an object, got " + describeJson(j);
    return std::nullopt;
  }
  ColliderArg c;
  if (!j.contains("shape") || !j["shape"].is_string()) {
    problem = "collider.shape must be \"box\", \"sphere\" or \"capsule\"";
    return std::nullopt;
  }
  c.shape = j["shape"].get<std::string>();
  std::vector<std::string_view> keys;
  if (c.shape == "box") keys = {"shape", "size", "trigger"};
  else if (c.shape == "sphere") keys = {"shape", "radius", "trigger"};
  else if (c.shape == "capsule") keys = {"shape", "radius", "height", "trigger"};
  else {
    problem = fmt::format("collider.shape must be \"box\", \"sphere\" or \"capsule\", got \"{}\"", c.shape);
    return std::nullopt;
  }
  // A sphere given "size" stops here with the message that a sphere collider has no such key. The
  // reads below can then test for each key without asking for the shape again.
  if (!onlyKeys(j, keys, "a " + c.shape + " collider", problem)) return std::nullopt;
  if (j.contains("size")) {
    const Json& v = j["size"];
    const bool ok = v.is_array() && v.size() == 3 &&
                    std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number() && x.get<double>() > 0; });
    if (!ok) {
      problem = "collider.size must be a list of 3 positive numbers, got " + describeJson(v);
      return std::nullopt;
    }
    c.size = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }
  // Short-circuiting keeps the first message, as no later check runs to overwrite it.
  if (!positiveNumber(j, "radius", "collider", c.radius, problem) || !positiveNumber(j, "height", "collider", c.height, problem) ||
      !flag(j, "trigger", "collider", c.trigger, problem))
    return std::nullopt;
  return c;
}

// Works like readCollider with a fixed set of keys; an empty object is valid and gives a body with
// the defaults.
std::optional<BodyArg> readBody(const Json& j, std::string& problem) {
  if (!j.is_object()) {
    problem = "\"body\" must be an object, got " + describeJson(j);
    return std::nullopt;
  }
  BodyArg b;
  if (!onlyKeys(j, {"mass", "kinematic", "gravity"}, "body", problem) || !positiveNumber(j, "mass", "body", b.mass, problem) ||
      !flag(j, "kinematic", "body", b.kinematic, problem) || !flag(j, "gravity", "body", b.gravity, problem))
    return std::nullopt;
  return b;
}

void addCollider(Object& o, const ColliderArg& c) {
  using namespace physics;
  // Shared by the three shapes, because isTrigger is set through their common Collider base.
  auto init = [&](Component& comp) { static_cast<Collider&>(comp).isTrigger = c.trigger; };
  if (c.shape == "box") {
    o.add(Registry::get().of<BoxCollider>(), [&](Component& comp) {
      init(comp);
      static_cast<BoxCollider&>(comp).size = c.size;
    });
  } else if (c.shape == "sphere") {
    o.add(Registry::get().of<SphereCollider>(), [&](Component& comp) {
      init(comp);
      static_cast<SphereCollider&>(comp).radius = c.radius;
    });
  } else {
    // Whatever is not a box or sphere becomes a capsule, which holds because readCollider lets
    // only the three names through.
    o.add(Registry::get().of<CapsuleCollider>(), [&](Component& comp) {
      init(comp);
      static_cast<CapsuleCollider&>(comp).radius = c.radius;
      static_cast<CapsuleCollider&>(comp).height = c.height;
    });
  }
}

void addBody(Object& o, const BodyArg& b) {
  o.add(Registry::get().of<physics::Rigidbody>(), [&](Component& comp) {
    auto& rb = static_cast<physics::Rigidbody&>(comp);
    rb.mass = b.mass;
    rb.isKinematic = b.kinematic;
    rb.useGravity = b.gravity;
  });
}

Reply create(Driver& d, const Json& command) {
  Args args(command);
  const std::string name = args.string("name");
  const auto tag = args.optString("tag");
  const auto position = args.optVec3("position");
  const auto rotation = args.optVec3("rotation");
  const auto active = args.optBool("active");
  Object* parent = nullptr;
  // Guarded by has() because resolveObjectArg treats its key as required; without a parent,
  // Engine::create gets a null pointer.
  if (args.has("parent")) {
    auto p = resolveObjectArg(d.engine(), args, "parent");
    if (!p) args.problem("parent: " + p.error());
    else parent = *p;
  }
  // A missing name was already recorded by args.string, and the first problem wins, so the
  // complaint about the empty string it returned is dropped.
  if (auto ok = checkObjectName(name); !ok) args.problem(ok.error());
  std::string problem;
  std::optional<ColliderArg> collider;
  std::optional<BodyArg> body;
  // The condition assigns as well as tests: collider stays empty both when the key is absent and
  // when reading fails, but only a failure records a problem.
  if (const Json* c = args.find("collider"); c && !(collider = readCollider(*c, problem))) args.problem(problem);
  if (const Json* b = args.find("body"); b && !(body = readBody(*b, problem))) args.problem(problem);
  if (!args.ok()) return args.error();

  Object* o = d.engine().create(name, parent);
  if (tag) o->setTag(*tag);
  if (position) o->setPosition(*position);
  if (rotation) o->setEulerAngles(*rotation);
  // Set before the components are added, so with active false they join an object already switched
  // off.
  if (active) o->setActive(*active);
  // The collider first, so that the body takes it as its shape when both come.
  if (collider) addCollider(*o, *collider);
  if (body) addBody(*o, *body);
  return valueReply(o->path());
}

// Sets the fields of `add` on a component of `type`; fails with a message when one does not
// fit. Used twice: on a detached scratch copy to validate (`attached` false), then inside
// Object::add's init.
Result<void> applyFields(Driver& d, const ComponentType& type, Component& c, const Json& fields, bool attached) {
  // Stops at the first field that does not fit, with the earlier ones already written; on the
  // scratch copy that does not matter, as it is thrown away.
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    // "offset.x" gives the registered field "offset" and the tail "x", which walkFieldPath follows
    // to the nested value.
    auto path = splitFieldPath(key);
    if (!path) return Error{path.error()};
    // Handled ahead of the field lookup because it goes through setEnabled, not a write to an
    // address. The scratch pass checks the type only.
    if (key == "enabled") {
      if (!it.value().is_boolean())
        return fail(fmt::format("{}.enabled: expected true or false, got {}", type.name, describeJson(it.value())));
      // Before `created` this only sets the flag, so a component added disabled is never enabled.
      if (attached) c.setEnabled(it.value().get<bool>());
      continue;
    }
    const FieldDesc* f = type.findField(path->name);
    if (!f) return fail(fmt::format("{} has no field '{}'", type.name, path->name));
    auto target = data::walkFieldPath(&c, *f, path->tail);
    if (!target) return Error{target.error()};
    if (auto r = data::fromJson(target->address, *target->type, it.value(), d.refs(), ""); !r) {
      // A leading ": " is cut because the format below puts its own separator after the key;
      // otherwise two would stand in a row.
      std::string_view m = r.error();
      if (m.starts_with(": ")) m.remove_prefix(2);
      return fail(fmt::format("{}.{}: {}", type.name, key, m));
    }
  }
  return {};
}

Reply add(Driver& d, const Json& command) {
  Args args(command);
  auto o = resolveObjectArg(d.engine(), args);
  const std::string typeName = args.string("component");
  const Json* fields = args.optObject("fields");
  if (!args.ok()) return args.error();
  if (!o) return Error{o.error()};
  auto type = resolveType(typeName);
  if (!type) return Error{type.error()};
  const ComponentType& t = **type;
  // Checked before the scratch copy is made, which calls the factory.
  if (!t.factory) return fail(fmt::format("{} cannot be added: it is an abstract type", typeName));

  if (fields) {
    // Validate on a detached scratch instance first, so a bad field adds nothing.
    std::unique_ptr<Component> scratch = t.factory();
    if (auto r = applyFields(d, t, *scratch, *fields, false); !r) return Error{r.error()};
  }
  (*o)->add(t, [&](Component& c) {
    // The result is dropped because the same fields have passed on the scratch instance and this
    // callback returns nothing.
    if (fields) (void)applyFields(d, t, c, *fields, true);
  });
  return valueReply(nullptr);
}

Reply remove(Driver& d, const Json& command) {
  Args args(command);
  auto o = resolveObjectArg(d.engine(), args);
  if (!o) return Error{o.error()};
  (*o)->destroy();
  return valueReply(nullptr);
}

}  // namespace

// The handlers have internal linkage, so a new one is reachable only once it is listed here under
// the name that commands use.
void addObjectCommands(Driver& d) {
  d.addCommand("find", find);
  d.addCommand("tree", tree);
  d.addCommand("move", move);
  d.addCommand("spawn", spawn);
  d.addCommand("create", create);
  d.addCommand("add", add);
  d.addCommand("remove", remove);
}

}  // namespace bolt::app
