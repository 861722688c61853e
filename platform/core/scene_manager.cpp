/*
 * Replaces the active scene, either at once through loadNow or later through load and
 * applyPending. loadNow builds the new scene dormant beside the old one and unloads the old one
 * only after the loader succeeds, so a failed load leaves the current scene active. It then
 * indexes the new objects, makes the scene active and awakens its roots, in that order.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/engine.h"

namespace bolt {

int SceneManager::buildIndexOf(std::string_view name) const {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// There is one slot, so a later request replaces an earlier one that has not been applied.
void SceneManager::load(std::string name) { pending_ = std::move(name); }

void SceneManager::load(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    engine_.log().print("scene build index {} is not in the build list ({} scenes)", buildIndex, buildList_.size());
    return;
  }
  load(buildList_[static_cast<size_t>(buildIndex)]);
}

const std::string& SceneManager::currentName() const { return engine_.active_->name(); }

int SceneManager::currentBuildIndex() const { return engine_.active_->buildIndex(); }

void SceneManager::applyPending() {
  if (!pending_) return;
  const std::string name = std::move(*pending_);
  // Cleared before loading, so that a load() made by a hook during the swap survives for the next
  // applyPending.
  pending_.reset();
  if (auto r = loadNow(name); !r) engine_.log().print("scene {} not loaded: {}", name, r.error());
}

Result<void> SceneManager::loadNow(std::string_view name) {
  // A hook of the scene being torn down cannot swap scenes under the teardown; load() can.
  if (engine_.unloading_) return fail(fmt::format("cannot load {} while a scene is being unloaded; use load()", name));
  std::unique_ptr<Scene> fresh = engine_.newScene(std::string(name), true);
  if (loader_) {
    if (auto r = loader_(engine_, *fresh, name); !r) {
      // Nothing of a failed load stays: its objects were never live, so no hooks run.
      while (!fresh->roots_.empty()) engine_.teardown(fresh->roots_.back());
      return r;
    }
  }
  engine_.unloadScene(*engine_.active_);
  Scene& scene = *fresh;
  // addObject skips the indexes while this flag is set, so it must be cleared before the loop
  // below.
  scene.dormant_ = false;
  scene.buildIndex_ = buildIndexOf(name);
  // Built dormant, the scene was not indexed; index it now in creation order.
  std::vector<Object*> all;
  std::vector<Object*> stack(scene.roots_.rbegin(), scene.roots_.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    all.push_back(o);
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  // Ascending serials let indexAdd append each object instead of inserting it in the middle of a
  // bucket.
  std::sort(all.begin(), all.end(), [](const Object* a, const Object* b) { return a->serial() < b->serial(); });
  // The objects were already counted while being built; without the reset, ten objects would count
  // as twenty.
  scene.count_ = 0;
  for (Object* o : all) scene.addObject(o);
  engine_.active_ = std::move(fresh);
  // Iterates over a copy because awakening a root may add or remove roots, which would invalidate
  // iterators into roots_.
  const std::vector<Object*> roots = scene.roots_;
  for (Object* r : roots)
    if (!r->pendingRemoval()) engine_.awaken(*r);
  return {};
}

}  // namespace bolt
