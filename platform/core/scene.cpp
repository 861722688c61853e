/*
 * Keeps a scene's objects findable by path, name and tag. Path lookup walks the root list and then
 * the children, while name and tag lookups read buckets ordered by object serial. addObject and
 * removeObject keep both indexes and the count in step, but a dormant scene only counts, so its
 * objects can be found by path alone. Removal leaves null holes in a bucket, which is why the
 * lookups test each pointer.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <charconv>

#include "platform/core/engine.h"

namespace bolt {

Scene::Scene(Engine& engine, std::string name, bool dormant)
    : engine_(engine), name_(std::move(name)), dormant_(dormant) {}

// For "B[2]" the bracket is at 1 and the digits are one character long, giving name "B" and index
// 2; plain "B" gives index 0. The name is a view into step, so the caller's text must outlive out.
bool parsePathStep(std::string_view step, PathStep& out) {
  out = {step, 0};
  if (step.empty() || step.back() != ']') return !step.empty();
  const size_t open = step.rfind('[');
  if (open == std::string_view::npos) return false;
  const std::string_view digits = step.substr(open + 1, step.size() - open - 2);
  size_t index = 0;
  // from_chars stops at the first non-digit, so "2x" is caught by the ptr check; an overflowing
  // index is reported through ec.
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty()) return false;
  out = {step.substr(0, open), index};
  return true;
}

Object* findPathInRoots(std::initializer_list<const std::vector<Object*>*> rootLists, std::string_view path) {
  if (path.empty() || path.front() != '/') return nullptr;
  path.remove_prefix(1);
  const size_t slash = path.find('/');
  PathStep first;
  if (!parsePathStep(path.substr(0, slash), first)) return nullptr;
  // Counts matches across the lists: with one root "A" in each of two lists, "/A[1]" picks the one
  // in the second.
  size_t seen = 0;
  for (const std::vector<Object*>* roots : rootLists)
    for (Object* r : *roots)
      if (r->name() == first.name && seen++ == first.index)
        return slash == std::string_view::npos ? r : r->findChild(path.substr(slash + 1));
  return nullptr;
}

Object* Scene::findPath(std::string_view path) const { return findPathInRoots({&roots_}, path); }

// Buckets keep entries sorted by serial: new objects append, moved ones are inserted.
void Scene::indexAdd(Index& index, const std::string& key, Object* o) {
  Bucket& b = index[key];
  const uint64_t serial = o->serial();
  if (b.serials.empty() || b.serials.back() < serial) {
    b.serials.push_back(serial);
    b.objects.push_back(o);
    return;
  }
  // An object that returns to a bucket may still have a hole with its own serial there.
  // lower_bound puts the live entry ahead of that hole, so indexRemove, which searches the same
  // way, finds the live one.
  const auto at = std::lower_bound(b.serials.begin(), b.serials.end(), serial) - b.serials.begin();
  b.serials.insert(b.serials.begin() + at, serial);
  b.objects.insert(b.objects.begin() + at, o);
}

void Scene::indexRemove(Index& index, const std::string& key, const Object* o) {
  auto bit = index.find(key);
  if (bit == index.end()) return;
  Bucket& b = bit->second;
  const auto at = static_cast<size_t>(std::lower_bound(b.serials.begin(), b.serials.end(), o->serial()) - b.serials.begin());
  if (at == b.serials.size() || b.objects[at] != o) return;
  // The serial stays in place so that the array remains sorted for binary search.
  b.objects[at] = nullptr;
  // Holes keep removal O(log n); squeeze them out once they are half the bucket.
  if (++b.holes * 2 > b.objects.size()) {
    // With four entries, the second removal gives 4 > 4 and leaves the holes; the third gives 6 >
    // 4 and packs the bucket down to one entry.
    size_t kept = 0;
    for (size_t k = 0; k < b.objects.size(); ++k)
      if (b.objects[k]) {
        b.serials[kept] = b.serials[k];
        b.objects[kept++] = b.objects[k];
      }
    b.serials.resize(kept);
    b.objects.resize(kept);
    b.holes = 0;
    // Has to come last, because erasing the entry destroys the bucket that b refers to.
    if (b.objects.empty()) index.erase(bit);
  }
}

void Scene::addObject(Object* o) {
  ++count_;
  if (dormant_) return;  // prototypes and scenes being built are not searchable
  indexAdd(byName_, o->name(), o);
  indexAdd(byTag_, o->tag(), o);
}

// The object must still carry the name and tag it was added under; otherwise indexRemove misses
// and the old bucket keeps its pointer.
void Scene::removeObject(Object* o) {
  --count_;
  if (dormant_) return;
  indexRemove(byName_, o->name(), o);
  indexRemove(byTag_, o->tag(), o);
}

void Scene::addRoot(Object* o) { roots_.push_back(o); }
void Scene::removeRoot(Object* o) {
  // Searched from the back: the root leaving is most often one made moments ago.
  auto it = std::find(roots_.rbegin(), roots_.rend(), o);
  // A reverse iterator's base() is one position past its element, so stepping on by one first
  // yields the forward iterator to that root.
  if (it != roots_.rend()) roots_.erase(std::next(it).base());
}

Object* Scene::findByName(std::string_view name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  for (Object* o : it->second.objects)
    if (o) return o;
  return nullptr;
}

Object* Scene::findWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  for (Object* o : it->second.objects)
    if (o && o->activeInHierarchy()) return o;
  return nullptr;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<Object*>& out) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return;
  for (Object* o : it->second.objects)
    if (o && o->activeInHierarchy()) out.push_back(o);
}

Scene::Tagged Scene::tagged(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return {};
  return {it->second.serials, it->second.objects};
}

void Scene::findAllByName(std::string_view name, std::vector<Object*>& out) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return;
  for (Object* o : it->second.objects)
    if (o) out.push_back(o);
}

SequenceHandle Scene::startSequence(Sequence s) {
  return engine_.sequences().start(std::move(s), {0, 0, this});
}

}  // namespace bolt
