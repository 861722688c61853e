/*
 * Turns the JSON text of a scene or template file into live objects, and takes them away again if
 * the load fails. Control goes from build through run to buildList, which calls buildNode or
 * buildInclude for each entry, and these recurse for children and included files. Field values are
 * read twice where they hold references: setFields first checks only the form of the paths and
 * queues the field, then resolvePending reads it again once the whole tree stands. The parsed
 * documents, the roots and the queue are shared through members, and the library's LoadChain
 * records how each file was reached, for error messages and cycle checks.
 */
#include "platform/data/scene_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <span>
#include <system_error>

namespace bolt::data {

namespace {

// Deeper than any real scene; keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 200;
// 64 shifted left by 20 is 67,108,864 bytes, so a file of exactly that size still loads.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Ten times the largest scene the game has; template copies count with all their objects, so a
// small file cannot multiply into millions.
constexpr size_t kMaxObjectsPerLoad = 100'000;
constexpr size_t kMaxComponentsPerNode = 64;

// The order here is also the order in which checkKeys lists the allowed keys in its message.
// Overrides are checked against this list too, so an override cannot hold "template" or
// "overrides".
constexpr std::array<std::string_view, 9> kNodeKeys{"name",     "tag",   "layer",      "active",  "position",
                                                    "rotation", "scale", "components", "children"};
constexpr std::array<std::string_view, 11> kInstanceKeys{"template", "overrides",  "name",     "tag",
                                                         "layer",    "active",     "position", "rotation",
                                                         "scale",    "components", "children"};
// An include may build several objects or none, so it takes just the values that buildInclude can
// set on each top-level object of the file.
constexpr std::array<std::string_view, 3> kIncludeKeys{"include", "active", "position"};
constexpr std::array<std::string_view, 3> kComponentKeys{"type", "enabled", "fields"};

// Puts the message together as "file: pointer: what", or "file: what" when the pointer is empty
// and the fault concerns the whole file. SceneBuilder::named finds the file again by that leading
// "file: ", so keep it first.
Error err(const std::string& rel, const std::string& ptr, std::string_view what) {
  return fail(ptr.empty() ? fmt::format("{}: {}", rel, what) : fmt::format("{}: {}: {}", rel, ptr, what));
}

std::string describe(const Json& j) {
  if (j.is_object()) return "an object";
  if (j.is_array()) return "an array";
  if (j.is_string()) return "a string";
  if (j.is_number()) return "a number";
  if (j.is_boolean()) return "a boolean";
  return "null";
}

std::string indexPtr(const std::string& ptr, size_t i) { return fmt::format("{}/{}", ptr, i); }

// Counts the object itself and all its descendants: a root with two childless children gives 3.
// buildNode charges this number for a template copy before making it.
size_t treeSize(const Object& o) {
  size_t n = 1;
  for (const Object* child : o.children()) n += treeSize(*child);
  return n;
}
// Keys are escaped, unlike the indices in indexPtr, because a key may itself contain "/". An
// override key such as "Arm/Hand" has to stay one step of the pointer.
std::string keyPtr(const std::string& ptr, std::string_view key) { return ptr + "/" + escapePointer(key); }

// Stops at the first key outside `allowed`, so a misspelt key is reported instead of being
// silently ignored. `node` must be an object, since it.key() throws for other JSON values; the
// callers check that first.
Result<void> checkKeys(const std::string& rel, const Json& node, const std::string& ptr,
                       std::span<const std::string_view> allowed, std::string_view what) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
    return err(rel, keyPtr(ptr, it.key()),
               fmt::format("unknown key \"{}\" in {} (it may have: {})", it.key(), what, fmt::join(allowed, ", ")));
  }
  return {};
}

// Paths address objects by name, so a name must be something a path step can say.
Result<std::string> readName(const std::string& rel, const Json& j, const std::string& ptr) {
  if (!j.is_string()) return err(rel, ptr, "expected a string, got " + describe(j));
  const std::string& name = j.get_ref<const std::string&>();
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    return err(
        rel, ptr,
        fmt::format("\"{}\" cannot be a name: paths could not reach it (empty, \".\", \"..\" or with \"/\")", name));
  return name;
}

// Null means the key is absent. A key written with the value null still gives a pointer, so the
// caller's type check gets to see it. The pointer leads into `node` and lasts only as long as that
// JSON does.
const Json* member(const Json& node, std::string_view key) {
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}

// Reads a plain value (vector, bool, int) with the same rules and messages as component fields.
template <class T>
Result<T> readPlain(const std::string& rel, const Json& j, const std::string& ptr) {
  T v{};
  // An empty codec is enough because the types read this way hold no references or assets. The
  // file name is put in front here, as fromJson is given only the pointer.
  if (auto r = fromJson(&v, *typeOf<T>(), j, RefCodec{}, ptr); !r) return fail(rel + ": " + r.error());
  return v;
}

}  // namespace

Result<std::string> readTextFile(const std::filesystem::path& full, const std::string& rel) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) return fail(fmt::format("no file {}", rel));
  const std::uintmax_t size = std::filesystem::file_size(full, ec);
  if (ec || size > kMaxFileBytes) return fail(fmt::format("{}: cannot be read (too large or unreadable)", rel));
  // Binary mode keeps the byte count equal to file_size. With line ends translated, fewer
  // characters would arrive than asked for and the read below would count as failed.
  std::ifstream in(full, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  // A file that shrank after its size was taken gives a short read and is reported as unreadable.
  // An empty file reads zero bytes and succeeds with empty text, which is then left to the JSON
  // parser.
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) return fail(fmt::format("{}: cannot be read", rel));
  return text;
}

SceneBuilder::SceneBuilder(SceneLibrary& library, Engine& engine, Scene& into, const LoadOptions& options)
    : library_(library), engine_(engine), into_(into), options_(options) {
  // Before every object exists a reference can only be checked for its form.
  syntaxOnly_.readObject = [](const Json& j) -> Result<ObjectRef> {
    if (auto r = checkPathSyntax(j.get_ref<const std::string&>()); !r) return Error{r.error()};
    // An empty reference stands in for the real one until resolvePending reads the same value
    // again.
    return ObjectRef{};
  };
  // Assets are checked in this first pass. The codec in resolvePending leaves checkAsset unset, so
  // a queued field does not have its assets checked a second time.
  syntaxOnly_.checkAsset = options_.checkAsset;
}

// Meant to be called once per builder: roots_, docs_, pending_ and objects_ carry over from one
// call to the next on success.
Result<std::vector<Object*>> SceneBuilder::build(const std::string& rel, std::string_view text, bool singleRoot) {
  Result<void> r;
  try {
    r = run(rel, text, singleRoot);
  } catch (const std::exception& e) {
    // An exception, for instance from a JSON accessor that meets the wrong type, becomes an
    // ordinary error here so that the cleanup below still runs.
    r = fail(fmt::format("{}: cannot be loaded: {}", rel, e.what()));
  }
  if (!r) {
    Error e = named(r.error());
    library_.loadChain().settle();
    // Newest first. buildNode lists a root as soon as it exists, so one that failed halfway
    // through its properties or children is removed here as well.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) engine_.destroyNow(*it);
    roots_.clear();
    return e;
  }
  return roots_;
}

// Appends how the failing file was reached, once per message. For "b.json: /objects/0: ..." it
// looks up the document "b.json" and adds the reachedBy text stored with it; a message that
// matches no document is passed on unchanged.
Error SceneBuilder::named(std::string message) {
  LoadChain& chain = library_.loadChain();
  if (chain.named(message)) return fail(std::move(message));
  // The file the message starts with; the latest of that name is the one being built.
  for (auto it = docs_.rbegin(); it != docs_.rend(); ++it) {
    const std::string& rel = (*it)->rel;
    // The ": " after the name must match too, so a document "a.json" is not taken for the source
    // of a message that begins with "a.json5: ".
    if (message.size() > rel.size() && message.starts_with(rel) && message.compare(rel.size(), 2, ": ") == 0) {
      message += (*it)->reachedBy;
      break;
    }
  }
  // Remembered in the chain, which other loads of the same library share, so a load further out
  // that passes this message on does not append a second route.
  chain.setNamed(message);
  return fail(std::move(message));
}

Result<void> SceneBuilder::run(const std::string& rel, std::string_view text, bool singleRoot) {
  auto doc = addDoc(rel, text);
  if (!doc) return Error{doc.error()};
  const Doc& d = **doc;
  // operator[] on const JSON requires the key to be there; addDoc has already made sure that
  // "objects" exists and is an array.
  const Json& objects = d.json["objects"];
  if (singleRoot) {
    // Both template checks come before anything is built. An entry that is not an object passes
    // the second one and is refused by buildNode, which has the message for it.
    if (objects.size() != 1)
      return err(rel, "/objects",
                 fmt::format("a template file holds exactly one top-level node, not {}", objects.size()));
    if (objects[0].is_object() && objects[0].contains("include"))
      return err(rel, "/objects/0/include", "a template's top-level node cannot be an include");
  }
  // Entered after addDoc, which stores the route that led to this file before the file itself
  // joins the chain. buildInclude keeps the same order.
  const auto entered = library_.loadChain().enter(rel);
  if (auto r = buildList(d, objects, "/objects", nullptr, 0, nullptr); !r) return r;
  // References come last because a path may name an object that stands later in the file or comes
  // from another include.
  return resolvePending();
}

Result<const SceneBuilder::Doc*> SceneBuilder::addDoc(const std::string& rel, std::string_view text) {
  LoadChain& chain = library_.loadChain();
  // Taken before parsing, since both a parse fault and the stored document need it.
  std::string reachedBy = chain.reachedBy();
  // The file is not among the docs until it parses, so its own faults get their way here.
  auto fault = [&](Error e) -> Error {
    e.message += reachedBy;
    chain.setNamed(e.message);
    return e;
  };
  auto json = parseJsonText(rel, text);
  if (!json) return fault(Error{json.error()});
  if (!json->is_object() || !json->contains("objects"))
    return fault(err(rel, "", fmt::format("expected {{\"objects\": [...]}}, got {}", describe(*json))));
  if (auto r = checkKeys(rel, *json, "", std::array<std::string_view, 1>{"objects"}, "a file"); !r)
    return fault(Error{r.error()});
  if (!(*json)["objects"].is_array())
    return fault(err(rel, "/objects", "expected an array of nodes, got " + describe((*json)["objects"])));
  // Each document has its own allocation, so its address holds while docs_ grows. buildList keeps
  // a Doc& across nested includes that add documents, and pending fields point into the JSON.
  docs_.push_back(std::make_unique<Doc>(Doc{rel, std::move(*json), std::move(reachedBy)}));
  return docs_.back().get();
}

// Builds the entries in file order under `parent`, or as roots when it is null. `made`, if given,
// receives the objects that stand directly in this list, those of nested includes among them, so
// that an include can adjust them afterwards.
Result<void> SceneBuilder::buildList(const Doc& d, const Json& list, const std::string& ptr, Object* parent, int depth,
                                     std::vector<Object*>* made) {
  if (!list.is_array()) return err(d.rel, ptr, "expected an array of nodes, got " + describe(list));
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& node = list[i];
    const std::string p = indexPtr(ptr, i);
    // An include can yield any number of objects, so buildInclude appends to `made` itself instead
    // of returning one.
    if (node.is_object() && node.contains("include")) {
      if (auto r = buildInclude(d, node, p, parent, depth, made); !r) return r;
      continue;
    }
    auto o = buildNode(d, node, p, parent, depth);
    if (!o) return Error{o.error()};
    if (made) made->push_back(*o);
  }
  return {};
}

Result<void> SceneBuilder::buildInclude(const Doc& d, const Json& node, const std::string& ptr, Object* parent,
                                        int depth, std::vector<Object*>* made) {
  if (auto r = checkKeys(d.rel, node, ptr, kIncludeKeys, "an include"); !r) return r;
  const std::string incPtr = ptr + "/include";
  const Json& inc = node["include"];
  if (!inc.is_string()) return err(d.rel, incPtr, "expected a file path, got " + describe(inc));
  auto full = library_.contentFile(inc.get_ref<const std::string&>());
  if (!full) return err(d.rel, incPtr, full.error());
  // The path relative to the content root, with forward slashes, names the file from here on: in
  // messages, in docs_ and in the cycle check. The text written in the include is not used for
  // these.
  const std::string rel = full->lexically_relative(library_.root()).generic_string();
  LoadChain& chain = library_.loadChain();
  // Checked before the file is read, so a file that includes itself, directly or through others,
  // ends here with the chain spelled out and not at the depth limit.
  if (chain.contains(rel)) {
    // The message lists the whole chain already; nothing further out adds to it.
    Error cycle = err(d.rel, incPtr, "include cycle: " + chain.through(rel));
    chain.setNamed(cycle.message);
    return cycle;
  }
  // An include uses up a level of its own. At depth 199 it passes this check, but the nodes of its
  // file are built at depth 200 and buildNode refuses them.
  if (depth >= kMaxDepth) return err(d.rel, incPtr, "includes and children nest too deep");
  // The include node's own values are checked before the file is built, so they report first.
  bool active = true;
  const Json* activeJson = member(node, "active");
  if (activeJson) {
    auto a = readPlain<bool>(d.rel, *activeJson, ptr + "/active");
    if (!a) return Error{a.error()};
    active = *a;
  }
  Vec3 position(0);
  const Json* positionJson = member(node, "position");
  if (positionJson) {
    auto p = readPlain<Vec3>(d.rel, *positionJson, ptr + "/position");
    if (!p) return Error{p.error()};
    position = *p;
  }
  auto text = readTextFile(*full, rel);
  if (!text) return err(d.rel, incPtr, text.error());
  // Tells the chain which include is being followed, so that addDoc picks up a route ending at
  // this pointer. It must come before addDoc.
  chain.follow(incPtr);
  auto doc = addDoc(rel, *text);
  if (!doc) return Error{doc.error()};
  std::vector<Object*> mine;
  const auto entered = chain.enter(rel);
  if (auto r = buildList(**doc, (*doc)->json["objects"], "/objects", parent, depth + 1, &mine); !r) return r;
  for (Object* o : mine) {
    // Replaces the position and does not add to it: a top-level node at [5,0,0] included with
    // "position": [1,0,0] ends at [1,0,0]. With nested includes the outer value is set last and
    // wins. Without the key, the file's own positions stay.
    if (positionJson) o->setLocalPosition(position);
    if (activeJson) o->setActive(active);
  }
  if (made) made->insert(made->end(), mine.begin(), mine.end());
  return {};
}

// Makes one object, plain or copied from a template, then applies the node's values to it. A
// failure may leave it partly set up; build then removes the whole load.
Result<Object*> SceneBuilder::buildNode(const Doc& d, const Json& node, const std::string& ptr, Object* parent,
                                        int depth) {
  if (depth >= kMaxDepth) return err(d.rel, ptr, "children nest too deep");
  if (!node.is_object()) return err(d.rel, ptr, "expected a node (an object), got " + describe(node));
  // The presence of "template" picks the key list, so "overrides" on a plain node is reported as
  // an unknown key.
  const Json* templ = member(node, "template");
  if (auto r = templ ? checkKeys(d.rel, node, ptr, kInstanceKeys, "a template instance")
                     : checkKeys(d.rel, node, ptr, kNodeKeys, "a node");
      !r)
    return Error{r.error()};

  Object* o = nullptr;
  std::string address;
  if (templ) {
    const std::string tPtr = ptr + "/template";
    if (!templ->is_string()) return err(d.rel, tPtr, "expected a template address, got " + describe(*templ));
    address = templ->get<std::string>();
    if (auto f = library_.templateFile(address); !f) return err(d.rel, tPtr, f.error());
    library_.loadChain().follow(tPtr);
    auto proto = library_.prototype(engine_, address);
    if (!proto) return Error{proto.error()};  // named by the template's own load
    // Charged for the whole copy before it is made, so a template that would pass the cap is
    // refused without being instantiated.
    if (auto r = count(d, tPtr, treeSize(**proto)); !r) return Error{r.error()};
    o = engine_.instantiateInto(into_, **proto, parent);
  } else {
    // The name for a plain node that gives none. A given name is read here because create needs
    // it, and applyProps later sets the same one again.
    std::string name = "Object";
    if (const Json* n = member(node, "name")) {
      auto v = readName(d.rel, *n, ptr + "/name");
      if (!v) return Error{v.error()};
      name = std::move(*v);
    }
    if (auto r = count(d, ptr, 1); !r) return Error{r.error()};
    o = engine_.create(std::move(name), parent, &into_);
  }
  // Listed before anything below can fail, because build destroys what is in roots_. Objects with
  // a parent are not listed; they hang below one that is.
  if (!parent) roots_.push_back(o);

  // The order matters: overrides are looked up before this node's own "children" are built, so a
  // path cannot pick up a child that the instance adds itself.
  if (auto r = applyProps(d, node, ptr, *o); !r) return Error{r.error()};
  if (const Json* cs = member(node, "components"))
    if (auto r = applyComponents(d, *cs, ptr + "/components", *o, templ != nullptr); !r) return Error{r.error()};
  if (const Json* ov = member(node, "overrides"))
    if (auto r = applyOverrides(d, *ov, ptr + "/overrides", *o, address, depth); !r) return Error{r.error()};
  if (const Json* ch = member(node, "children"))
    if (auto r = buildList(d, *ch, ptr + "/children", o, depth + 1, nullptr); !r) return Error{r.error()};
  return o;
}

// Sets only what the node mentions and leaves the rest alone. That lets the same code serve new
// objects, template copies and overridden descendants, where a missing key keeps the template's
// value.
Result<void> SceneBuilder::applyProps(const Doc& d, const Json& node, const std::string& ptr, Object& o) {
  if (const Json* j = member(node, "name")) {
    auto v = readName(d.rel, *j, ptr + "/name");
    if (!v) return Error{v.error()};
    o.setName(std::move(*v));
  }
  if (const Json* j = member(node, "tag")) {
    if (!j->is_string()) return err(d.rel, ptr + "/tag", "expected a string, got " + describe(*j));
    o.setTag(j->get<std::string>());
  }
  if (const Json* j = member(node, "layer")) {
    auto v = readPlain<int>(d.rel, *j, ptr + "/layer");
    if (!v) return Error{v.error()};
    o.setLayer(*v);
  }
  if (const Json* j = member(node, "active")) {
    auto v = readPlain<bool>(d.rel, *j, ptr + "/active");
    if (!v) return Error{v.error()};
    o.setActive(*v);
  }
  if (const Json* j = member(node, "position")) {
    auto v = readPlain<Vec3>(d.rel, *j, ptr + "/position");
    if (!v) return Error{v.error()};
    o.setLocalPosition(*v);
  }
  if (const Json* j = member(node, "rotation")) {
    auto v = readPlain<Quat>(d.rel, *j, ptr + "/rotation");
    if (!v) return Error{v.error()};
    o.setLocalRotation(*v);
  }
  if (const Json* j = member(node, "scale")) {
    // A single number scales evenly: 2 becomes (2, 2, 2). Anything else has to read as a vector.
    if (j->is_number()) {
      auto v = readPlain<float>(d.rel, *j, ptr + "/scale");
      if (!v) return Error{v.error()};
      o.setLocalScale(Vec3(*v));
    } else {
      auto v = readPlain<Vec3>(d.rel, *j, ptr + "/scale");
      if (!v) return Error{v.error()};
      o.setLocalScale(*v);
    }
  }
  return {};
}

// Adds the listed components, or with `overriding` changes those already there. On a plain node
// two entries of one type ask for two components; with `overriding` the second entry edits what
// the first one added.
Result<void> SceneBuilder::applyComponents(const Doc& d, const Json& list, const std::string& ptr, Object& o,
                                           bool overriding) {
  if (!list.is_array()) return err(d.rel, ptr, "expected an array of components, got " + describe(list));
  if (list.size() > kMaxComponentsPerNode)
    return err(d.rel, ptr, fmt::format("{} components on one node, more than the {} a node may have", list.size(), kMaxComponentsPerNode));
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& entry = list[i];
    const std::string p = indexPtr(ptr, i);
    if (!entry.is_object()) return err(d.rel, p, "expected a component (an object), got " + describe(entry));
    if (auto r = checkKeys(d.rel, entry, p, kComponentKeys, "a component"); !r) return r;
    const Json* typeJson = member(entry, "type");
    if (!typeJson) return err(d.rel, p, "a component needs a \"type\"");
    if (!typeJson->is_string()) return err(d.rel, p + "/type", "expected a type name, got " + describe(*typeJson));
    const std::string& typeName = typeJson->get_ref<const std::string&>();
    const ComponentType* type = Registry::get().find(typeName);
    if (!type) return err(d.rel, p + "/type", fmt::format("unknown component type \"{}\"", typeName));
    // Kept apart from true and false so that an entry without "enabled" leaves a template
    // component's state as it is.
    std::optional<bool> enabled;
    if (const Json* e = member(entry, "enabled")) {
      auto v = readPlain<bool>(d.rel, *e, p + "/enabled");
      if (!v) return Error{v.error()};
      enabled = *v;
    }
    const Json* fields = member(entry, "fields");
    if (fields && !fields->is_object())
      return err(d.rel, p + "/fields", "expected an object of field values, got " + describe(*fields));

    if (Component* existing = overriding ? o.find(*type) : nullptr) {
      if (auto r = setFields(d, fields, p + "/fields", *existing); !r) return r;
      if (enabled) existing->setEnabled(*enabled);
      continue;
    }
    // Needed only for adding; an entry that matched an existing component has been dealt with
    // above.
    if (!type->factory)
      return err(d.rel, p + "/type", fmt::format("{} cannot be added: it has no factory (an abstract type)", typeName));
    // The init callback returns nothing, so the outcome of setFields is carried out through this
    // variable. On failure the component is already on the object and goes when build removes the
    // load.
    Result<void> status;
    // Fields are set inside `init`, so a component never sees itself with default values.
    o.add(*type, [&](Component& c) {
      status = setFields(d, fields, p + "/fields", c);
      if (enabled) c.setEnabled(*enabled);
    });
    if (!status) return status;
  }
  return {};
}

Result<void> SceneBuilder::applyOverrides(const Doc& d, const Json& overrides, const std::string& ptr, Object& root,
                                          const std::string& address, int depth) {
  if (!overrides.is_object())
    return err(d.rel, ptr, "expected an object of descendant paths, got " + describe(overrides));
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    const std::string p = keyPtr(ptr, it.key());
    // An empty key names no descendant and is reported as missing. Values for the copy's root
    // belong directly in the instance node.
    Object* target = it.key().empty() ? nullptr : root.findChild(it.key());
    if (!target) return err(d.rel, p, fmt::format("{} has no descendant \"{}\"", address, it.key()));
    const Json& o = it.value();
    if (!o.is_object()) return err(d.rel, p, "expected an object, got " + describe(o));
    if (auto r = checkKeys(d.rel, o, p, kNodeKeys, "an override"); !r) return r;
    if (auto r = applyProps(d, o, p, *target); !r) return r;
    if (const Json* cs = member(o, "components"))
      if (auto r = applyComponents(d, *cs, p + "/components", *target, true); !r) return r;
    // Children listed here are added below the descendant; those it has from the template remain.
    if (const Json* ch = member(o, "children"))
      if (auto r = buildList(d, *ch, p + "/children", target, depth + 1, nullptr); !r) return r;
  }
  return {};
}

Result<void> SceneBuilder::setFields(const Doc& d, const Json* fields, const std::string& ptr, Component& c) {
  if (!fields) return {};
  std::string p;  // one buffer for every field's pointer
  for (auto it = fields->begin(); it != fields->end(); ++it) {
    p.assign(ptr).append("/").append(escapePointer(it.key()));
    // Looked up on the component's actual type, which may differ from the type named in the entry
    // if an existing component was matched.
    const FieldDesc* f = c.type().findField(it.key());
    if (!f) return err(d.rel, p, fmt::format("{} has no field \"{}\"", c.type().name, it.key()));
    const Json& value = it.value();
    if (auto r = fromJson(f->address(&c), *f->type, value, syntaxOnly_, p); !r) return fail(d.rel + ": " + r.error());
    // The pointer text is copied because `p` is reused for the next field. The component, the
    // field description and the JSON value are kept by address and must stay in place until
    // resolvePending has run.
    if (holdsRefs(*f->type)) pending_.push_back({&c, f, &value, &d, p});
  }
  return {};
}

Result<void> SceneBuilder::count(const Doc& d, const std::string& ptr, size_t objects) {
  // Added first, then compared: 99,990 objects plus a copy of 10 gives 100,000 and passes, and the
  // next single object fails. Call it before creating, so that the cap is never exceeded by
  // objects already made.
  objects_ += objects;
  if (objects_ <= kMaxObjectsPerLoad) return {};
  return err(d.rel, ptr, fmt::format("more than {} objects in one load, copies of templates included", kMaxObjectsPerLoad));
}

// Tells whether a value of this type can contain a reference at any level. A list of records with
// one component field does, so such a list is queued whole. Answers are cached by the address of
// the type description.
bool SceneBuilder::holdsRefs(const TypeDesc& t) {
  if (auto it = holdsRefs_.find(&t); it != holdsRefs_.end()) return it->second;
  bool refs = false;
  if (t.kind == Kind::Object || t.kind == Kind::Component)
    refs = true;
  else if (t.kind == Kind::List)
    refs = holdsRefs(*t.element);
  else if (t.kind == Kind::Record)
    for (const FieldDesc& f : t.fields) refs = refs || holdsRefs(*f.type);
  // Written by key after the recursion, because the nested calls insert into the same map and
  // could invalidate an iterator taken earlier.
  holdsRefs_[&t] = refs;
  return refs;
}

Result<void> SceneBuilder::resolvePending() {
  if (pending_.empty()) return {};
  // Built now that the tree is complete: the index keeps views of the object names, so an object
  // renamed or added later would not be found properly.
  index_.build(roots_);
  // Captured by reference in the codec below and set anew for each pending field, so that "./X"
  // and "../X" start from the object that owns the component.
  Object* holder = nullptr;
  RefCodec codec;
  codec.engine = &engine_;
  codec.readObject = [&](const Json& j) -> Result<ObjectRef> {
    const std::string& path = j.get_ref<const std::string&>();
    if (options_.outsideRefsAllowed && path.starts_with('/')) {
      // Cuts out the first step: in "/A/B" the next slash is at 2, so one character, "A", is
      // taken. For "/A" find gives npos and substr stops at the end, which again leaves "A".
      const std::string_view first = std::string_view(path).substr(1, path.find('/', 1) - 1);
      PathStep step;
      // When outside references are allowed, a path whose root is not in this load becomes an
      // empty reference without an error. If the root is here but a deeper step is missing,
      // resolvePath still reports it.
      if (parsePathStep(first, step) && !index_.child(nullptr, step.name, step.index)) return ObjectRef{};
    }
    auto o = resolvePath(index_, path, holder);
    if (!o) return Error{o.error()};
    return (*o)->ref();
  };
  for (const Pending& p : pending_) {
    holder = &p.component->object();
    // Reads the complete value again over the first result, so a list or record with references
    // gets its plain parts written a second time with the same values.
    if (auto r = fromJson(p.field->address(p.component), *p.field->type, *p.value, codec, p.pointer); !r)
      return fail(p.doc->rel + ": " + r.error());
  }
  return {};
}

}  // namespace bolt::data
