#pragma once
// Scene: the objects of one loaded scene, with creation-ordered indexes by tag and by name.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/sequence.h"

namespace bolt {

class Engine;
class Object;

/// Objects of one scene, indexed by tag and by name in creation order, so that "the first
/// object found" is well defined and a lookup costs O(matches). Owned by the Engine.
class Scene {
 public:
  Scene(Engine& engine, std::string name, bool dormant);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }
  /// A dormant scene (templates, a scene being built) runs no hooks for its objects.
  bool dormant() const { return dormant_; }
  int buildIndex() const { return buildIndex_; }

  const std::vector<Object*>& roots() const { return roots_; }
  /// "/A/B[2]/C": from a root down the children by name; `[i]` picks the i-th of that name.
  Object* findPath(std::string_view path) const;
  /// First object with the name in creation order, active or not.
  Object* findByName(std::string_view name) const;
  /// First active object with the tag in creation order.
  Object* findWithTag(std::string_view tag) const;
  /// Active objects with the tag, in creation order, appended to `out`.
  void findAllWithTag(std::string_view tag, std::vector<Object*>& out) const;
  /// The tag's objects in creation order beside their serials, inactive ones included and
  /// removed ones as null: a walk without a copy. Valid until an object of this scene is
  /// created, removed or re-tagged.
  struct Tagged {
    std::span<const uint64_t> serials;
    std::span<Object* const> objects;
  };
  Tagged tagged(std::string_view tag) const;
  /// Every object with the name, in creation order (active or not), appended to `out`.
  void findAllByName(std::string_view name, std::vector<Object*>& out) const;
  size_t objectCount() const { return count_; }

  /// Starts a sequence that belongs to the scene rather than an object: it ends only when the
  /// scene is unloaded.
  SequenceHandle startSequence(Sequence s);

 private:
  friend class Engine;
  friend class Object;
  friend class SceneManager;

  // Serials and objects apart, so that a walk over the objects reads nothing else.
  struct Bucket {
    std::vector<uint64_t> serials;
    std::vector<Object*> objects;  // null once removed
    size_t holes = 0;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Index = std::unordered_map<std::string, Bucket, Hash, std::equal_to<>>;

  static void indexAdd(Index& index, const std::string& key, Object* o);
  static void indexRemove(Index& index, const std::string& key, const Object* o);
  void addObject(Object* o);
  void removeObject(Object* o);
  void addRoot(Object* o);
  void removeRoot(Object* o);

  Engine& engine_;
  std::string name_;
  bool dormant_;
  int buildIndex_ = -1;
  std::vector<Object*> roots_;
  Index byTag_, byName_;
  size_t count_ = 0;
};

/// Splits "A/B[2]" steps: the name and the index among same-named siblings.
struct PathStep {
  std::string_view name;
  size_t index = 0;
};
/// Parses one path step; false when the bracket part is malformed.
bool parsePathStep(std::string_view step, PathStep& out);
/// "/A[i]/B" from the given root lists, read as one list in order for the `[i]` count.
Object* findPathInRoots(std::initializer_list<const std::vector<Object*>*> rootLists, std::string_view path);

}  // namespace bolt
