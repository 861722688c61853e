#pragma once
// Building the objects of one scene or template file, with its includes and template copies.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/path_index.h"
#include "platform/data/scene_files.h"

namespace bolt::data {

/// One load: builds a file's node tree into a dormant scene, then resolves its references.
/// A failed build removes every object it made before it returns, so nothing is half-loaded.
class SceneBuilder {
 public:
  SceneBuilder(SceneLibrary& library, Engine& engine, Scene& into, const LoadOptions& options);

  /// Builds from the JSON text of `rel` (the file's path relative to the content root, as
  /// messages name it). Returns the top-level objects built, in file order. With `singleRoot`
  /// the file must hold exactly one top-level node that is not an include (a template file).
  Result<std::vector<Object*>> build(const std::string& rel, std::string_view text, bool singleRoot);

 private:
  struct Doc {
    std::string rel;
    Json json;
    /// How the load reached this file, appended to its errors (LoadChain::reachedBy).
    std::string reachedBy;
  };
  /// A field that holds references: set again once every object exists.
  struct Pending {
    Component* component;
    const FieldDesc* field;
    const Json* value;
    const Doc* doc;
    std::string pointer;
  };

  /// The error with the way its file was reached, unless a load further in named it already.
  Error named(std::string message);
  /// Counts objects about to be made; past the cap the load stops.
  Result<void> count(const Doc& d, const std::string& ptr, size_t objects);
  Result<void> run(const std::string& rel, std::string_view text, bool singleRoot);
  Result<const Doc*> addDoc(const std::string& rel, std::string_view text);
  Result<void> buildList(const Doc& d, const Json& list, const std::string& ptr, Object* parent, int depth,
                         std::vector<Object*>* made);
  Result<void> buildInclude(const Doc& d, const Json& node, const std::string& ptr, Object* parent, int depth,
                            std::vector<Object*>* made);
  Result<Object*> buildNode(const Doc& d, const Json& node, const std::string& ptr, Object* parent, int depth);
  Result<void> applyProps(const Doc& d, const Json& node, const std::string& ptr, Object& o);
  Result<void> applyComponents(const Doc& d, const Json& list, const std::string& ptr, Object& o, bool overriding);
  Result<void> applyOverrides(const Doc& d, const Json& overrides, const std::string& ptr, Object& root,
                              const std::string& address, int depth);
  Result<void> setFields(const Doc& d, const Json* fields, const std::string& ptr, Component& c);
  Result<void> resolvePending();
  bool holdsRefs(const TypeDesc& t);

  SceneLibrary& library_;
  Engine& engine_;
  Scene& into_;
  const LoadOptions options_;
  RefCodec syntaxOnly_;
  std::vector<std::unique_ptr<Doc>> docs_;  // kept for the pending fields' JSON
  std::vector<Object*> roots_;
  std::vector<Pending> pending_;
  size_t objects_ = 0;
  std::unordered_map<const TypeDesc*, bool> holdsRefs_;
  PathIndex index_;
};

/// Parses JSON text; a malformed file is reported with its line and column.
Result<Json> parseJsonText(const std::string& rel, std::string_view text);
/// Reads a whole file; the message names `rel`.
Result<std::string> readTextFile(const std::filesystem::path& full, const std::string& rel);

}  // namespace bolt::data
