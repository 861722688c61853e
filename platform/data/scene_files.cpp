/*
 * Turns names and addresses into files under one content root and has SceneBuilder turn their JSON
 * into objects. Scenes go by name through loadScene, loadFile and loadSource into the caller's
 * scene, while templates go through prototype, which builds each into the engine's asset scene and
 * keeps a ref for later spawns. install must run before spawn, because spawn finds the library as
 * an engine service. A library serves one engine at a time: prototypes_ and cacheEngine_ change
 * together, and loadChain_ spans nested builds so that a template which reaches itself is reported
 * rather than recursing.
 */
#include "platform/data/scene_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "platform/data/scene_builder.h"

namespace bolt::data {

namespace fs = std::filesystem;

namespace {

/// Marks an engine in its own services, so a library can tell whether its cached prototypes
/// belong to the engine it is asked about (engines come and go in tests).
bool validSceneName(std::string_view name) {
  // The name becomes one path component in scenes/<name>.json, so separators, dot names and NUL
  // are refused before any path is built from it.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Works on the text alone and returns forward slashes, so the result can serve both as a path and
// as a stable name in messages. Normalizing comes before the ".." test: "a/../b" becomes "b" and
// passes, while "a/../../b" becomes "../b" and is refused.
Result<std::string> normalizeRelative(std::string_view s) {
  if (s.empty()) return fail("an empty path");
  if (s.find('\0') != std::string_view::npos) return fail("a path with a NUL character");
  const fs::path p{std::string(s)};
  if (s.front() == '/' || p.is_absolute() || p.has_root_name())
    return fail(fmt::format("\"{}\" is absolute; paths are relative to the content folder", s));
  const fs::path n = p.lexically_normal();
  // A path that collapses to the folder itself, such as "a/..", normalizes to "." and is refused
  // too, since callers need something inside the folder.
  if (n.empty() || *n.begin() == ".." || n == ".") return fail(fmt::format("\"{}\" leaves the content folder", s));
  return n.generic_string();
}

}  // namespace

SceneLibrary::SceneLibrary(fs::path contentRoot) {
  // Fixing an absolute root here means a later change of working directory does not move it. If
  // that fails, the path is kept as given, only normalized.
  std::error_code ec;
  fs::path absolute = fs::absolute(contentRoot, ec);
  root_ = (ec ? contentRoot : absolute).lexically_normal();
  // "content/" normalizes to "content/" with an empty last part; relative names need it without.
  if (!root_.has_filename() && root_.has_parent_path()) root_ = root_.parent_path();
}

// Checks only the shape of the path; unlike templateFile, it does not ask whether the file exists.
Result<fs::path> SceneLibrary::contentFile(std::string_view relative) const {
  auto rel = normalizeRelative(relative);
  if (!rel) return Error{rel.error()};
  return root_ / *rel;
}

Result<fs::path> SceneLibrary::templateFile(std::string_view address) const {
  constexpr std::string_view kPrefix = "template:";
  if (!address.starts_with(kPrefix) || address.size() == kPrefix.size())
    return fail(fmt::format("\"{}\" is not a template address (\"template:name\")", address));
  auto rel = normalizeRelative(fmt::format("templates/{}.json", address.substr(kPrefix.size())));
  // Staying inside the content folder is not enough here: "template:../build" gives
  // "templates/../build.json", which normalizes to "build.json" and is refused by the prefix test.
  if (!rel || !rel->starts_with("templates/"))
    return fail(fmt::format("\"{}\" names a file outside templates/", address));
  const fs::path full = root_ / *rel;
  std::error_code ec;
  if (!fs::is_regular_file(full, ec)) return fail(fmt::format("{}: no file {}", address, *rel));
  return full;
}

Result<std::vector<std::string>> SceneLibrary::readBuildList() const {
  const std::string rel = "build.json";
  auto text = readTextFile(root_ / rel, rel);
  if (!text) return Error{text.error()};
  auto json = parseJsonText(rel, *text);
  if (!json) return Error{json.error()};
  // The contains test must come before the subscript, because operator[] on a non-const Json
  // object would insert a missing key.
  if (!json->is_object() || !json->contains("scenes") || !(*json)["scenes"].is_array())
    return fail(rel + ": expected {\"scenes\": [\"Name\", ...]}");
  for (auto it = json->begin(); it != json->end(); ++it)
    if (it.key() != "scenes") return fail(fmt::format("{}: /{}: unknown key", rel, escapePointer(it.key())));
  std::vector<std::string> names;
  const Json& scenes = (*json)["scenes"];
  // Order and repeats are kept as written, and an empty array gives an empty list. One bad entry
  // fails the whole read, so the caller never gets a partial list.
  for (size_t i = 0; i < scenes.size(); ++i) {
    const Json& s = scenes[i];
    if (!s.is_string() || !validSceneName(s.get_ref<const std::string&>()))
      return fail(fmt::format("{}: /scenes/{}: expected a scene name, got {}", rel, i, s.dump()));
    const std::string& name = s.get_ref<const std::string&>();
    std::error_code ec;
    if (!fs::is_regular_file(root_ / "scenes" / (name + ".json"), ec))
      return fail(fmt::format("{}: /scenes/{}: no scene file scenes/{}.json", rel, i, name));
    names.push_back(name);
  }
  return names;
}

Result<void> SceneLibrary::install(Engine& engine) {
  // Read before anything touches the engine, so a bad list leaves its loader, build list and
  // service as they were.
  auto list = readBuildList();
  if (!list) return Error{list.error()};
  // The engine owns the library from here on; one the caller made on its own is copied in.
  std::shared_ptr<SceneLibrary> self = weak_from_this().lock();
  // The new library gets only the root; cached prototypes and the load chain start empty in it.
  if (!self) self = std::make_shared<SceneLibrary>(root_);
  engine.scenes().setBuildList(std::move(*list));
  engine.scenes().setLoader(
      [self](Engine& e, Scene& into, std::string_view name) { return self->loadScene(e, into, name); });
  // The loader's lambda and the service share the same pointer, so scene loads and spawns use one
  // prototype cache.
  engine.setService<SceneLibrary>(self);
  return {};
}

Result<void> SceneLibrary::loadScene(Engine& engine, Scene& into, std::string_view name) {
  if (!validSceneName(name)) return fail(fmt::format("\"{}\" is not a scene name", name));
  const std::string rel = fmt::format("scenes/{}.json", name);
  std::error_code ec;
  // Checked ahead of the read so that a mistyped scene name gets a message about the scene rather
  // than about reading a file.
  if (!fs::is_regular_file(root_ / rel, ec))
    return fail(fmt::format("no scene called \"{}\" ({} is missing)", name, rel));
  return loadFile(engine, into, rel);
}

Result<void> SceneLibrary::loadFile(Engine& engine, Scene& into, const fs::path& file, const LoadOptions& options) {
  const fs::path full = (file.is_absolute() ? file : root_ / file).lexically_normal();
  // Messages use the path relative to the root when there is one: with root /game/content,
  // /game/content/scenes/A.json is reported as scenes/A.json. A file outside the root keeps its
  // full path.
  const fs::path inside = full.lexically_relative(root_);
  const bool within = !inside.empty() && *inside.begin() != "..";
  const std::string rel = within ? inside.generic_string() : full.generic_string();
  auto text = readTextFile(full, rel);
  if (!text) return Error{text.error()};
  return loadSource(engine, into, rel, *text, options);
}

Result<void> SceneLibrary::loadSource(Engine& engine, Scene& into, std::string_view fileName, std::string_view text,
                                      const LoadOptions& options) {
  SceneBuilder builder(*this, engine, into, options);
  auto made = builder.build(std::string(fileName), text, false);
  if (!made) return Error{made.error()};
  return {};
}

Result<Object*> SceneLibrary::prototype(Engine& engine, std::string_view address) {
  // Runs even when the prototype is cached, so a template whose file has gone fails here.
  auto file = templateFile(address);
  if (!file) return Error{file.error()};

  // The cache holds refs into one engine's asset scene; a new engine (perhaps at the old one's
  // address) starts it afresh.
  const std::shared_ptr<const void> alive = engine.lifetimeToken().lock();
  // Comparing lifetime tokens instead of engine addresses is what tells a new engine from a dead
  // one: the old token locks to null and so differs from a live one.
  if (cacheEngine_.lock() != alive) {
    prototypes_.clear();
    cacheEngine_ = alive;
  }
  const std::string key(address);
  if (auto it = prototypes_.find(key); it != prototypes_.end()) {
    Object* o = engine.resolve(it->second);
    // The cached object may have been destroyed or moved to another scene since; then the entry is
    // dropped and the template is built again.
    if (o && &o->scene() == &engine.assetScene()) return o;
    prototypes_.erase(it);
  }
  const std::string rel = file->lexically_relative(root_).generic_string();
  // A template that is being built already copies itself, through includes or other templates.
  if (loadChain_.contains(rel)) {
    const LoadChain::Step* at = loadChain_.innermost();
    std::string message = fmt::format("{}: {}: template cycle: {}", at->file, at->pointer, loadChain_.through(rel));
    loadChain_.setNamed(message);
    return fail(std::move(message));
  }
  auto text = readTextFile(*file, rel);
  if (!text) {
    std::string message = text.error() + loadChain_.reachedBy();
    loadChain_.setNamed(message);
    loadChain_.settle();
    return fail(std::move(message));
  }
  // Prototypes live dormant in the asset scene: no hooks run until a copy is made.
  SceneBuilder builder(*this, engine, engine.assetScene(), LoadOptions{});
  auto made = builder.build(rel, *text, true);
  if (!made) return Error{made.error()};
  Object* root = made->front();
  // Stored only after a successful build, so a failed template is tried again next time. A
  // template still being built is not in the cache either, which is why the chain test above is
  // needed.
  prototypes_[key] = root->ref();
  return root;
}

Object* spawn(Engine& engine, const TemplateRef& templ, Vec3 position, Quat rotation, Object* parent) {
  SceneLibrary* library = engine.service<SceneLibrary>();
  if (!library) {
    engine.log().print("cannot spawn {}: no scene library is installed", templ.path);
    return nullptr;
  }
  if (templ.empty()) {
    engine.log().print("cannot spawn: the template reference is empty");
    return nullptr;
  }
  auto proto = library->prototype(engine, templ.path);
  if (!proto) {
    engine.log().print("cannot spawn {}: {}", templ.path, proto.error());
    return nullptr;
  }
  // The prototype stays in the asset scene; the caller gets the copy that instantiate returns.
  return engine.instantiate(**proto, position, rotation, parent);
}

}  // namespace bolt::data
