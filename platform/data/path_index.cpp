/*
 * Indexes an object tree by parent, name and position among siblings of the same name, then
 * resolves text paths by looking up one step at a time. A null parent stands for the top level,
 * both when the index is built and when a path is walked. The index is a snapshot: objects added,
 * renamed or moved later are not found correctly until build() runs again.
 */
#include "platform/data/path_index.h"

#include <fmt/format.h>

#include <functional>

#include "platform/core/scene.h"

namespace bolt::data {

size_t PathIndex::KeyHash::operator()(const Key& k) const noexcept {
  size_t h = std::hash<std::string_view>{}(k.name);
  h ^= std::hash<const void*>{}(k.parent) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= k.nth + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

void PathIndex::build(const std::vector<Object*>& roots) {
  children_.clear();
  // How many siblings of each name a parent has seen so far: the next one's [n].
  std::unordered_map<Key, size_t, KeyHash> seen;
  auto add = [&](const Object* parent, Object* o) {
    // The key's last field stays 0 here, so the count is per parent and name: siblings A, B, A are
    // stored as A[0], B[0], A[1].
    size_t& n = seen[Key{parent, o->name(), 0}];
    children_.emplace(Key{parent, o->name(), n++}, o);
  };
  std::vector<Object*> stack;
  for (Object* r : roots) {
    add(nullptr, r);
    stack.push_back(r);
  }
  // The order in which parents are visited doesn't matter, because the children of one parent are
  // added together, in their own order.
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (Object* c : o->children()) {
      add(o, c);
      stack.push_back(c);
    }
  }
}

Object* PathIndex::child(const Object* parent, std::string_view name, size_t nth) const {
  auto it = children_.find(Key{parent, name, nth});
  return it == children_.end() ? nullptr : it->second;
}

namespace {

// Calls `step` for each piece between slashes; stops at the first error.
template <class F>
Result<void> eachStep(std::string_view path, F step) {
  while (true) {
    const size_t slash = path.find('/');
    // Without a slash, substr takes all that is left. "a/" gives "a" and then an empty step, which
    // checkStep refuses.
    if (auto r = step(path.substr(0, slash)); !r) return r;
    if (slash == std::string_view::npos) return {};
    path.remove_prefix(slash + 1);
  }
}

Result<void> checkStep(std::string_view path, std::string_view step, bool first) {
  if (step.empty()) return fail(fmt::format("\"{}\" has an empty step", path));
  if (step == "." || step == "..") {
    // ".." is accepted at any position, unlike ".".
    if (!first && step == ".") return fail(fmt::format("\"{}\": \".\" only starts a path", path));
    return {};
  }
  PathStep ps;
  if (!parsePathStep(step, ps) || ps.name.empty())
    return fail(fmt::format("\"{}\": \"{}\" is not a name or a name[index]", path, step));
  return {};
}

}  // namespace

Result<void> checkPathSyntax(std::string_view path) {
  if (path.empty()) return fail("an empty path (write null for no reference)");
  std::string_view rest = path;
  if (rest.front() == '/') {
    rest.remove_prefix(1);
    if (rest.empty()) return fail("\"/\" names no object");
  } else if (!(rest == "." || rest == ".." || rest.starts_with("./") || rest.starts_with("../"))) {
    return fail(fmt::format("\"{}\" is not a path: start with \"/\" (from the top), \"./\" or \"../\"", path));
  }
  bool first = true;
  return eachStep(rest, [&](std::string_view step) -> Result<void> {
    auto r = checkStep(path, step, first);
    first = false;
    return r;
  });
}

Result<Object*> resolvePath(const PathIndex& index, std::string_view path, Object* holder) {
  // With the syntax checked up front, the walk below can ignore what parsePathStep returns.
  if (auto r = checkPathSyntax(path); !r) return Error{r.error()};
  std::string_view rest = path;
  Object* found = holder;
  if (rest.front() == '/') {
    rest.remove_prefix(1);
    found = nullptr;  // the top: the load's roots
  }
  auto r = eachStep(rest, [&](std::string_view step) -> Result<void> {
    if (step == ".") return {};
    if (step == "..") {
      // Null means the walk is already at the top. From an object without a parent, "../B" looks
      // for B among the roots, while "../../B" fails here.
      if (!found) return fail(fmt::format("\"{}\" climbs above the top", path));
      found = found->parent();
      return {};
    }
    PathStep ps;
    parsePathStep(step, ps);
    Object* next = index.child(found, ps.name, ps.index);
    if (!next) {
      if (!found) return fail(fmt::format("\"{}\": no top-level object \"{}\"", path, step));
      return fail(fmt::format("\"{}\": {} has no child \"{}\"", path, found->path(), step));
    }
    found = next;
    return {};
  });
  if (!r) return Error{r.error()};
  // A path may end at the top without naming anything, as ".." does from an object without a
  // parent.
  if (!found) return fail(fmt::format("\"{}\" names no object", path));
  return found;
}

}  // namespace bolt::data
