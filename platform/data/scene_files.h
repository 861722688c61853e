#pragma once
// Scene and template files: JSON object trees -> objects, and live objects -> JSON.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/result.h"
#include "platform/data/load_chain.h"
#include "platform/data/value_json.h"

namespace bolt::data {

/// How strictly one file load treats what it cannot see.
struct LoadOptions {
  /// An absolute reference whose first step names none of the file's own top-level objects
  /// reads as null instead of failing: a level file checked on its own points at objects of
  /// the scene that includes it.
  bool outsideRefsAllowed = false;
  /// Vets asset addresses as they are read (see RefCodec::checkAsset).
  std::function<Result<void>(std::string_view kind, std::string_view address)> checkAsset;
};

/// The content folder: scenes/<Name>.json, templates/<name>.json, levels/..., build.json.
/// Installed as an engine service, it is the scene manager's loader and the template catalogue.
class SceneLibrary : public std::enable_shared_from_this<SceneLibrary> {
 public:
  explicit SceneLibrary(std::filesystem::path contentRoot);

  const std::filesystem::path& root() const { return root_; }

  /// Registers itself with the engine: scene loader, build list (from build.json) and service.
  /// The engine owns the library from then on (a copy of it when it is not held by a
  /// shared_ptr). Nothing is installed when build.json is bad.
  Result<void> install(Engine& engine);

  /// Scene names in build order, read from build.json.
  Result<std::vector<std::string>> readBuildList() const;

  /// Builds the named scene's objects into `into` (a dormant scene). On failure `into` holds
  /// nothing new and the message names the file and the JSON pointer of the bad value.
  Result<void> loadScene(Engine& engine, Scene& into, std::string_view name);
  /// Builds the objects of one file (a scene file or a template file) into `into`; a relative
  /// `file` is taken from the content root. Absolute references start at this file's roots.
  Result<void> loadFile(Engine& engine, Scene& into, const std::filesystem::path& file,
                        const LoadOptions& options = {});
  /// As loadFile, from JSON text that messages call `fileName` (includes and templates are
  /// still read from the content folder).
  Result<void> loadSource(Engine& engine, Scene& into, std::string_view fileName, std::string_view text,
                          const LoadOptions& options = {});

  /// The prototype object of "template:name" (loaded on first use into the asset scene).
  Result<Object*> prototype(Engine& engine, std::string_view templateAddress);

  /// The file behind "template:name" (templates/name.json); fails when the address is malformed
  /// or the file is missing.
  Result<std::filesystem::path> templateFile(std::string_view templateAddress) const;
  /// A path inside the content folder from one relative to it; absolute paths and ".." steps that
  /// leave the folder are refused.
  Result<std::filesystem::path> contentFile(std::string_view relative) const;

  /// The files being built right now, across the nested loads of templates.
  LoadChain& loadChain() { return loadChain_; }

 private:
  std::filesystem::path root_;
  std::unordered_map<std::string, ObjectRef> prototypes_;
  /// The lifetime token of the engine whose asset scene the cached prototypes live in.
  std::weak_ptr<const void> cacheEngine_;
  LoadChain loadChain_;
};

/// Copies the template into the active scene at a position and rotation (optionally under a
/// parent), as the game's spawns do. Logs and returns nullptr when the template cannot load.
Object* spawn(Engine& engine, const TemplateRef& templ, Vec3 position, Quat rotation, Object* parent = nullptr);

/// The scene-file JSON of a live object tree, `{"objects": [root]}` as a template file is:
/// paths into the tree start with the root's name, paths out of it are scene paths, and refs
/// to other scenes are null. Loading it again gives the same objects.
Json dumpObject(const Object& root);
/// The scene-file JSON of a whole scene (its roots).
Json dumpScene(const Scene& scene);

}  // namespace bolt::data
