#pragma once
// Scene paths inside one load: "/A/B[1]/C" from the roots, "./X" and "../X" from an object.
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/result.h"

namespace bolt::data {

/// The objects one load built, indexed by (parent, name, n-th of that name) so that resolving a
/// path costs one hash lookup per step however wide the tree is. Build it once the tree is
/// complete; it holds views of object names, so rename nothing while it is in use.
class PathIndex {
 public:
  /// Indexes `roots` (the load's top-level objects, in order) and all their descendants.
  void build(const std::vector<Object*>& roots);
  /// The `nth` child called `name` of `parent`; a null parent means the roots.
  Object* child(const Object* parent, std::string_view name, size_t nth) const;

 private:
  struct Key {
    const Object* parent;
    std::string_view name;
    size_t nth;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const noexcept;
  };
  std::unordered_map<Key, Object*, KeyHash> children_;
};

/// Checks that `path` is absolute ("/A/B[1]") or relative ("./X", "../X", ".") and that every
/// step is well formed, without looking anything up.
Result<void> checkPathSyntax(std::string_view path);

/// The object `path` names; relative paths start at `holder`. Messages name the missing step.
Result<Object*> resolvePath(const PathIndex& index, std::string_view path, Object* holder);

}  // namespace bolt::data
