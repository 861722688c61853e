// Live objects -> scene-file JSON, in the form the loader reads back.
#include <cmath>

#include "platform/data/scene_files.h"

namespace bolt::data {

namespace {

/// Where references of one dump point: paths start at the scene's roots, or at `fileRoot` when
/// a single object is dumped (it becomes the file's one top-level node, as in a template).
struct DumpScope {
  const Scene* scene = nullptr;
  const Object* fileRoot = nullptr;
};

std::string step(const Object& o, bool indexed) {
  std::string s = o.name();
  if (!indexed) return s;
  const auto& siblings = o.parent() ? o.parent()->children() : o.scene().roots();
  size_t nth = 0, same = 0;
  for (const Object* sib : siblings) {
    if (sib->name() != o.name()) continue;
    if (sib == &o) nth = same;
    ++same;
  }
  // A name that itself ends in "]" gets its index always, or "Kid[1]" would read as the second Kid.
  if (same > 1 || s.ends_with(']')) s += "[" + std::to_string(nth) + "]";
  return s;
}

Json pathOf(const Object* target, const DumpScope& scope) {
  if (!target || &target->scene() != scope.scene) return nullptr;
  const bool inFile = scope.fileRoot && (target == scope.fileRoot || target->isChildOf(*scope.fileRoot));
  std::vector<const Object*> chain;
  for (const Object* o = target; o; o = o->parent()) {
    chain.push_back(o);
    if (inFile && o == scope.fileRoot) break;
  }
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out += '/';
    out += step(**it, !(inFile && *it == scope.fileRoot));
  }
  return out;
}

RefCodec dumpCodec(const Engine& engine, const DumpScope& scope) {
  RefCodec codec;
  codec.writeObject = [&engine, scope](ObjectRef r) { return pathOf(engine.resolve(r), scope); };
  codec.writeComponent = [&engine, scope](const ComponentHandle& h, const TypeDesc& t) -> Json {
    const Object* o = engine.resolve(h.object);
    const Component* c = o ? o->componentBySerial(h.serial) : nullptr;
    Json path = pathOf(o, scope);
    if (!c || path.is_null()) return nullptr;
    // "#Type" only when the field's own type would find another component first.
    const ComponentType* target = Registry::get().find(t.target);
    // A "#" in the path itself would be taken for the type's, so such paths always say it.
    const std::string& p = path.get_ref<const std::string&>();
    if (!target || o->find(*target) != c || p.find('#') != std::string::npos) return p + "#" + c->type().name;
    return path;
  };
  return codec;
}

Json vec3(Vec3 v) {
  static const TypeDesc* t = typeOf<Vec3>();
  return toJson(&v, *t, RefCodec{});
}

Json componentJson(const Component& c, const RefCodec& codec) {
  Json out = Json::object();
  out["type"] = c.type().name;
  if (!c.enabled()) out["enabled"] = false;
  Json fields = Json::object();
  // Most derived first, so a field a subclass declares again keeps the subclass's value.
  for (const ComponentType* t = &c.type(); t; t = t->base)
    for (const FieldDesc& f : t->fields)
      if (!fields.contains(f.name)) fields[f.name] = toJson(f.address(const_cast<Component*>(&c)), *f.type, codec);
  if (!fields.empty()) out["fields"] = std::move(fields);
  return out;
}

Json nodeJson(const Object& o, const RefCodec& codec) {
  Json out = Json::object();
  out["name"] = o.name();
  if (!o.tag().empty()) out["tag"] = o.tag();
  if (o.layer() != 0) out["layer"] = o.layer();
  if (!o.activeSelf()) out["active"] = false;
  if (o.localPosition() != Vec3(0)) out["position"] = vec3(o.localPosition());
  const Quat q = o.localRotation();
  Json rotation = toJson(&q, *typeOf<Quat>(), codec);
  if (rotation != Json::array({0.0, 0.0, 0.0})) out["rotation"] = std::move(rotation);
  if (o.localScale() != Vec3(1)) out["scale"] = vec3(o.localScale());
  Json components = Json::array();
  for (const auto& c : o.components())
    if (o.componentBySerial(c->serial()) == c.get()) components.push_back(componentJson(*c, codec));
  if (!components.empty()) out["components"] = std::move(components);
  if (!o.children().empty()) {
    Json children = Json::array();
    for (const Object* ch : o.children()) children.push_back(nodeJson(*ch, codec));
    out["children"] = std::move(children);
  }
  return out;
}

}  // namespace

Json dumpObject(const Object& root) {
  const DumpScope scope{&root.scene(), &root};
  const RefCodec codec = dumpCodec(root.engine(), scope);
  return Json{{"objects", Json::array({nodeJson(root, codec)})}};
}

Json dumpScene(const Scene& scene) {
  const DumpScope scope{&scene, nullptr};
  const RefCodec codec = dumpCodec(scene.engine(), scope);
  Json objects = Json::array();
  for (const Object* r : scene.roots()) objects.push_back(nodeJson(*r, codec));
  return Json{{"objects", std::move(objects)}};
}

}  // namespace bolt::data
