/*
 * Keeps objects in reusable slots, drives their components' hooks and runs the frame. A component
 * comes alive through bringToLife, waits in a queue for its start, and only then joins the
 * per-hook lists that the frame walks. Removal is normally deferred: destroy marks and queues, and
 * endFrame tears down once no list is being walked. References carry a slot index and a
 * generation, so they resolve to null after their object is released. Copies are built completely,
 * fields included, before any of their hooks run.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "platform/core/field_copy.h"

namespace bolt {

namespace {
Engine* gCurrent = nullptr;

// These index Component::listSlot_, so they must stay in step with its kListCount entries.
enum ListIndex { kUpdate = 0, kLate = 1, kFixed = 2, kGui = 3 };

// The target is a ref, resolved only after the wait, because the object may be gone by then.
Sequence removeLater(ObjectRef target, float seconds) {
  co_await wait(seconds);
  if (Object* o = target.get()) o->destroy();
}
}  // namespace

// Engines can nest: the newest becomes current, and its destructor hands the role back to the one
// it displaced.
Engine::Engine() : previous_(gCurrent) {
  gCurrent = this;
  active_ = newScene("", false);
  persistent_ = newScene("DontDestroyOnLoad", false);
  // The assets scene is dormant, so objects in it run no hooks.
  assets_ = newScene("Assets", true);
}

Engine::~Engine() {
  // Sequences stop first, as their frames may use objects that are about to be freed.
  scheduler_.stopAll();
  // Objects go before the services, which their components may still call while dying.
  for (Slot& s : slots_) s.object.reset();
  if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::current() { return gCurrent; }

Engine& Engine::currentFor(std::string_view what) {
  if (gCurrent) return *gCurrent;
  std::fprintf(stderr, "ERROR: %.*s asked for with no live engine\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void Engine::missingService(std::string_view name, std::string_view install) {
  const std::string line = fmt::format(
      "ERROR: no {} service is installed: install it with {} before the first scene (the game's start-up "
      "installs every service; tests install what they use, or the whole set through the test fixture)",
      name, install);
  if (!log_.echo) std::fprintf(stderr, "%s\n", line.c_str());
  log_.write(line);
  // The negated literal is false, so the assert fires and shows the text. With NDEBUG defined it
  // vanishes, and the caller continues after the logged message.
  assert(!"a service the code needs is not installed (see the message above)");
}

void Engine::removeSystem(System* s) { std::erase(systems_, s); }

void Engine::setWindowFocused(bool focused) {
  if (focused == windowFocused_) return;
  windowFocused_ = focused;
  // A listener may join or leave from inside its call: walk a snapshot of the ids.
  std::vector<uint64_t> ids;
  for (const auto& entry : focusListeners_) ids.push_back(entry.first);
  for (uint64_t id : ids) {
    auto it = std::find_if(focusListeners_.begin(), focusListeners_.end(), [id](const auto& e) { return e.first == id; });
    // A listener removed earlier in this round is skipped; one added during it is not in the
    // snapshot and first hears the next change.
    if (it == focusListeners_.end()) continue;
    // Call a copy, since a listener that removes itself would otherwise destroy the function while
    // it runs.
    FocusListener call = it->second;
    call(focused);
  }
}

uint64_t Engine::addFocusListener(FocusListener listener) {
  const uint64_t id = nextFocusListener_++;
  focusListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Engine::removeFocusListener(uint64_t id) {
  std::erase_if(focusListeners_, [id](const auto& e) { return e.first == id; });
}

void Engine::replaceSystem(System* old, System* now) {
  auto it = std::find(systems_.begin(), systems_.end(), old);
  // Taking over the old entry's place preserves the order in which systems are called each frame.
  if (old && it != systems_.end()) *it = now;
  else systems_.push_back(now);
}

std::unique_ptr<Scene> Engine::newScene(std::string name, bool dormant) {
  return std::make_unique<Scene>(*this, std::move(name), dormant);
}

// Takes a freed slot before growing the list. The slot's current generation goes into the new ref,
// so refs to an earlier occupant do not match. The object is registered with its scene, but the
// caller still has to make it a root or a child.
Object* Engine::allocate(std::string name, Scene& scene) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object.reset(new Object());
  Object* o = slot.object.get();
  o->engine_ = this;
  o->scene_ = &scene;
  o->ref_ = {index, slot.generation};
  o->serial_ = nextSerial_++;
  o->name_ = std::move(name);
  scene.addObject(o);
  return o;
}

void Engine::release(Object* o) {
  // The lists and the scene hold plain pointers, so both must let go before the object is freed.
  for (auto& c : o->components_) leaveLists(*c);
  o->scene_->removeObject(o);
  Slot& slot = slots_[o->ref_.index];
  // Raising the generation makes old refs stale: after slot 5 goes from generation 3 to 4, a ref
  // to (5, 3) resolves to null. A wrap to 0 moves on to 1, so a released slot is not left at 0.
  if (++slot.generation == 0) slot.generation = 1;
  freeSlots_.push_back(o->ref_.index);
  slot.object.reset();
}

Object* Engine::resolve(ObjectRef r) const {
  if (r.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[r.index];
  return s.generation == r.generation ? s.object.get() : nullptr;
}

Object* Engine::create(std::string name, Object* parent, Scene* scene) {
  // A parent decides the scene, overriding the argument; with neither, the object goes to the
  // active scene.
  Scene& s = parent ? parent->scene() : scene ? *scene : *active_;
  Object* o = allocate(std::move(name), s);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    o->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    s.addRoot(o);
  }
  return o;
}

// Changes scene membership for each object in the tree but not the root lists, which the caller
// updates on both sides.
void Engine::moveSubtree(Object& o, Scene& to) {
  o.scene_->removeObject(&o);
  o.scene_ = &to;
  to.addObject(&o);
  for (Object* c : o.children_) moveSubtree(*c, to);
}

void Engine::keepAlive(Object* o) {
  if (!o) return;
  // The whole tree moves, because a child cannot live in a different scene from its parent.
  o = o->root();
  if (o->scene_ == persistent_.get()) return;
  // Leave the old root list before moveSubtree overwrites scene_, or the wrong scene would be
  // asked.
  o->scene_->removeRoot(o);
  moveSubtree(*o, *persistent_);
  persistent_->addRoot(o);
}

bool Engine::hooksLive(const Object& o) const { return !o.scene_->dormant(); }

void Engine::objectActivated(Object& o) {
  // Index loop: a created hook may add components, which come alive here too.
  for (size_t i = 0; i < o.components_.size(); ++i)
    if (!o.components_[i]->removed_) bringToLife(*o.components_[i]);
}

void Engine::bringToLife(Component& c) {
  if (!c.createdCalled_) {
    // Set before the hook, so that a created hook which toggles its own object cannot run created
    // twice.
    c.createdCalled_ = true;
    if (c.type_->has(Hook::Created)) c.created();
  }
  // The created hook may have removed the component or deactivated its object.
  if (c.enabled_ && !c.removed_ && c.object_->activeInHierarchy_) componentActivated(c);
}

// Stops the sequences of a whole subtree in one pass over the scheduler, using a sorted index list
// for lookup. Small subtrees fit in the stack buffer; larger ones spill to the heap.
void Engine::stopSequencesOf(std::span<Object* const> objects) {
  if (scheduler_.runningCount() == 0) return;
  std::array<std::byte, 32 * sizeof(uint32_t)> stack;
  std::pmr::monotonic_buffer_resource arena(stack.data(), stack.size());
  std::pmr::vector<uint32_t> ids(&arena);
  ids.reserve(objects.size());
  for (const Object* o : objects) ids.push_back(o->ref_.index);
  std::sort(ids.begin(), ids.end());
  scheduler_.stopWhere([&](const Scheduler::Owner& ow) {
    // Owner index 0 denotes a sequence belonging to a scene, which must survive the removal of
    // objects.
    return ow.objectIndex != 0 && std::binary_search(ids.begin(), ids.end(), ow.objectIndex);
  });
}

void Engine::objectDeactivated(Object& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    // A component whose created hook has not run was never enabled, so it gets no onDisable.
    if (c.enabled_ && c.createdCalled_ && !c.removed_) componentDeactivated(c);
  }
}

// The first activation only queues the start; runStarts adds the component to the lists
// afterwards, so no update precedes start. Later activations join the lists directly, provided
// onEnable did not switch the component off again.
void Engine::componentActivated(Component& c) {
  if (c.type_->has(Hook::Enable)) c.onEnable();
  if (!c.started_) {
    if (!c.startQueued_) {
      c.startQueued_ = true;
      // Queue a handle rather than a pointer, as the component may be removed before the starts
      // run.
      pendingStart_.push_back(c.handle());
    }
  } else if (c.isActiveAndEnabled()) {
    joinLists(c);
  }
}

void Engine::componentDeactivated(Component& c) {
  if (c.type_->has(Hook::Disable)) c.onDisable();
  leaveLists(c);
}

void Engine::joinLists(Component& c) {
  const ComponentType& t = *c.type_;
  // A negative slot means the component is not in that list, so joining twice adds no second
  // entry.
  if (t.has(Hook::Update) && c.listSlot_[kUpdate] < 0) update_.add(&c, c.listSlot_[kUpdate]);
  if (t.has(Hook::LateUpdate) && c.listSlot_[kLate] < 0) lateUpdate_.add(&c, c.listSlot_[kLate]);
  if (t.has(Hook::FixedUpdate) && c.listSlot_[kFixed] < 0) fixedUpdate_.add(&c, c.listSlot_[kFixed]);
  if (t.has(Hook::DrawGui) && c.listSlot_[kGui] < 0) gui_.add(&c, c.listSlot_[kGui]);
}

void Engine::leaveLists(Component& c) {
  update_.remove(c.listSlot_[kUpdate]);
  lateUpdate_.remove(c.listSlot_[kLate]);
  fixedUpdate_.remove(c.listSlot_[kFixed]);
  gui_.remove(c.listSlot_[kGui]);
}

void Engine::awaken(Object& root) {
  // Work out activation for the whole copy first, then run hooks parent before child.
  std::vector<Object*> order;
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // Parents are popped before their children, so the parent's flag is already up to date here.
    o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    order.push_back(o);
    // Pushing children in reverse makes the first child pop first: a root A with children B and C
    // gives A, B, C.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  // Objects in a dormant scene still get correct activity flags, just no hooks.
  if (!hooksLive(root)) return;
  // Activity is tested again for each object, since an earlier hook may have deactivated it or
  // asked for its removal.
  for (Object* o : order)
    if (o->activeInHierarchy_ && !o->pendingRemoval_) objectActivated(*o);
}

void Engine::runStarts() {
  // A start may add components; their starts run in the same pass. The guard stops a
  // start that adds a component that adds a component... from spinning forever.
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    std::vector<ComponentHandle> batch;
    // Swapping lets starts queue more components without disturbing this loop. Whatever is left
    // after 64 rounds waits for the next call.
    batch.swap(pendingStart_);
    for (const ComponentHandle& h : batch) {
      Component* c = h.get();
      if (!c) continue;
      // Cleared before the check below, so a component that is inactive now can be queued again by
      // its next activation.
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled again
      c->started_ = true;
      if (c->type_->has(Hook::Start)) c->start();
      // Start may have disabled the component or its object, so check before joining.
      if (c->isActiveAndEnabled()) joinLists(*c);
    }
  }
}

void Engine::destroy(Object* o) {
  // Asked for itself even when its parent is going already: moving it out must not save it.
  if (!o || o->removalRequested_) return;
  // This flag marks only the object asked for, while pendingRemoval_ spreads to its descendants.
  // Keeping them apart lets markPending recompute the inherited part.
  o->removalRequested_ = true;
  std::vector<Object*> stack{o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    x->pendingRemoval_ = true;
    for (Object* c : x->children_) stack.push_back(c);
  }
  // Queued as a ref, so an object torn down before the end of the frame is simply skipped.
  pendingRemoval_.push_back(o->ref());
}

bool Engine::removalRequested(const Object& o) const { return o.removalRequested_; }

// Recomputes the inherited mark down a tree. With `pending` false, an object clears unless its own
// removal was requested, and in that case its descendants stay marked too.
void Engine::markPending(Object& o, bool pending) {
  o.pendingRemoval_ = pending || removalRequested(o);
  for (Object* c : o.children_) markPending(*c, o.pendingRemoval_);
}

// Runs the teardown at once instead of at the end of the frame; pointers into the subtree are
// invalid on return.
void Engine::destroyNow(Object* o) {
  if (o) teardown(o);
}

void Engine::destroyAfter(Object* o, float seconds) {
  if (!o) return;
  // Owned by the persistent scene so that it still fires for an object kept across a load; it
  // holds only a ref, so an object gone with its scene is simply skipped.
  persistent_->startSequence(removeLater(o->ref(), seconds));
}

// Removes a subtree in phases: mark everything, run the disable hooks, stop sequences, run the
// destroyed hooks, then unlink and free. Nothing in the original subtree is freed by this call
// until all its hooks have run, so a destroyed hook can still reach its siblings, parent and
// children.
void Engine::teardown(Object* o) {
  std::vector<Object*> subtree;
  std::vector<Object*> stack{o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    x->pendingRemoval_ = true;  // a dying hook cannot start sequences that would outlive it
    subtree.push_back(x);
    for (Object* c : x->children_) stack.push_back(c);
  }
  const bool live = hooksLive(*o);
  if (live) {
    for (Object* x : subtree)
      if (x->activeInHierarchy_) objectDeactivated(*x);
  }
  // Done after onDisable, so sequences started before the marking are stopped before any destroyed
  // hook runs.
  stopSequencesOf(subtree);
  if (live) {
    for (Object* x : subtree)
      for (size_t i = 0; i < x->components_.size(); ++i) {
        Component& c = *x->components_[i];
        if (c.createdCalled_ && c.type_->has(Hook::Destroyed)) c.destroyed();
      }
  }
  // The hooks may have hung new children under the dying objects or moved some of them away:
  // newcomers go with their dying parent, and each member leaves wherever it is now.
  std::vector<Object*> members = subtree;
  // Sorted by address only for the lookup; `subtree` keeps its parent-first order for the release
  // below.
  std::sort(members.begin(), members.end());
  auto member = [&](const Object* x) { return std::binary_search(members.begin(), members.end(), x); };
  for (Object* x : subtree)
    for (size_t i = 0; i < x->children_.size();) {
      if (member(x->children_[i])) ++i;
      else teardown(x->children_[i]);  // takes itself out of x->children_
    }
  for (Object* x : subtree) {
    // Only links to survivors need cutting. Links between two members disappear with the objects
    // themselves.
    if (!x->parent_) x->scene_->removeRoot(x);
    else if (!member(x->parent_)) std::erase(x->parent_->children_, x);
  }
  // Reverse order frees children before their original parents.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) release(*it);
}

void Engine::processRemovals() {
  for (int round = 0; round < 64 && !pendingRemoval_.empty(); ++round) {
    std::vector<ObjectRef> batch;
    // Hooks may queue more removals while this batch runs; they land in the emptied list and are
    // handled in the next round.
    batch.swap(pendingRemoval_);
    for (ObjectRef r : batch)
      if (Object* o = resolve(r)) teardown(o);
  }
  // A destroyed hook may remove further components; they go in the next round.
  for (int round = 0; round < 64 && !pendingComponentRemoval_.empty(); ++round) {
    std::vector<std::pair<ObjectRef, uint32_t>> batch;
    batch.swap(pendingComponentRemoval_);
    for (auto [ref, serial] : batch) {
      // Whole objects went first, so a component request whose object is already gone resolves to
      // null here.
      Object* o = resolve(ref);
      if (!o) continue;
      auto& cs = o->components_;
      for (size_t i = 0; i < cs.size(); ++i) {
        // Matched by serial, because positions shift when other components are erased.
        if (cs[i]->serial_ != serial) continue;
        Component& c = *cs[i];
        c.stopAllSequences();  // their frames may use the component, which is about to go
        if (c.createdCalled_ && c.type_->has(Hook::Destroyed)) c.destroyed();
        leaveLists(c);
        cs.erase(cs.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
}

void Engine::unloadScene(Scene& s) {
  unloading_ = true;
  // Systems are told first, while the scene's objects still exist.
  for (System* sys : systems_) sys->sceneUnloading(*this, s);
  const void* scene = &s;
  scheduler_.stopWhere([&](const Scheduler::Owner& o) { return o.objectIndex == 0 && o.scene == scene; });
  // A destroyed hook may create objects in the dying scene; they go too, within reason.
  for (int round = 0; round < 8 && !s.roots_.empty(); ++round) {
    // Walk a copy, because each teardown removes its root from the scene's own list.
    const std::vector<Object*> roots = s.roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) teardown(*it);
  }
  // ... and a hook may have started a sequence on the dying scene itself.
  scheduler_.stopWhere([&](const Scheduler::Owner& o) { return o.objectIndex == 0 && o.scene == scene; });
  unloading_ = false;
}

// Copies structure and settings only: component fields still hold their defaults afterwards. `map`
// records old to new refs and `pairs` the matching objects, both needed by instantiateInto to fill
// the fields in.
Object* Engine::cloneTree(const Object& src, Object* parent, Scene& scene, std::unordered_map<ObjectRef, ObjectRef>& map,
                          std::vector<std::pair<const Object*, Object*>>& pairs) {
  Object* o = create(src.name_, parent, &scene);
  o->setTag(src.tag_);
  o->layer_ = src.layer_;
  o->activeSelf_ = src.activeSelf_;
  o->localPosition_ = src.localPosition_;
  o->localRotation_ = src.localRotation_;
  o->localScale_ = src.localScale_;
  o->poseDirty_ = true;
  // Carry the counter over too, so components added to the copy later do not reuse a copied
  // serial.
  o->nextComponentSerial_ = src.nextComponentSerial_;
  map[src.ref_] = o->ref_;
  pairs.emplace_back(&src, o);
  for (const auto& sc : src.components_) {
    if (sc->removed_ || !sc->type_->factory) continue;
    std::unique_ptr<Component> c = sc->type_->factory();
    c->object_ = o;
    c->type_ = sc->type_;
    // The same serial as the source lets instantiateInto pair the two components, and keeps a
    // component reference valid once its object ref is remapped.
    c->serial_ = sc->serial_;
    c->enabled_ = sc->enabled_;
    o->components_.push_back(std::move(c));
  }
  for (const Object* ch : src.children_) cloneTree(*ch, o, scene, map, pairs);
  return o;
}

Object* Engine::instantiateInto(Scene& target, const Object& source, Object* parent, const Vec3* position,
                                const Quat* rotation) {
  std::unordered_map<ObjectRef, ObjectRef> map;
  std::vector<std::pair<const Object*, Object*>> pairs;
  // Built detached and hung under the parent afterwards, so that copying an object under itself
  // (or under one of its descendants) does not copy the copy.
  Object* copy = cloneTree(source, nullptr, target, map, pairs);
  if (parent) {
    // The copy was created without a parent and so registered as a root, which no longer holds.
    target.removeRoot(copy);
    copy->parent_ = parent;
    parent->children_.push_back(copy);
  }
  const RefRemap remap = [&map](ObjectRef r) {
    auto it = map.find(r);
    // A ref to an object inside the copied tree now points to its copy; a ref to anything outside
    // is left as it was.
    return it == map.end() ? r : it->second;
  };
  // Fields wait until the whole tree exists, since a component may refer to an object cloned after
  // its own.
  for (auto [from, to] : pairs)
    for (const auto& dst : to->components_)
      if (Component* src = from->componentBySerial(dst->serial_)) copyFields(*dst, *src, remap);
  if (position) copy->setPosition(*position);
  if (rotation) copy->setRotation(*rotation);
  // Hooks run last, so created and onEnable see copied fields, the parent and the requested pose.
  awaken(*copy);
  return copy;
}

Object* Engine::instantiate(const Object& source, Object* parent) {
  return instantiateInto(parent ? parent->scene() : *active_, source, parent);
}

Object* Engine::instantiate(const Object& source, Vec3 position, Quat rotation, Object* parent) {
  return instantiateInto(parent ? parent->scene() : *active_, source, parent, &position, &rotation);
}

static Object* earlier(Object* a, Object* b) {
  if (!a) return b;
  if (!b) return a;
  // Serials rise with each allocation, so the smaller one belongs to the object created first.
  return a->serial() < b->serial() ? a : b;
}

Object* Engine::find(std::string_view name) const {
  return earlier(active_->findByName(name), persistent_->findByName(name));
}

Object* Engine::findWithTag(std::string_view tag) const {
  return earlier(active_->findWithTag(tag), persistent_->findWithTag(tag));
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> a, b, out;
  active_->findAllWithTag(tag, a);
  persistent_->findAllWithTag(tag, b);
  if (b.empty()) return a;
  out.reserve(a.size() + b.size());
  // The merge relies on both lists already being in serial order.
  std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out),
             [](const Object* x, const Object* y) { return x->serial() < y->serial(); });
  return out;
}

Object* Engine::findPath(std::string_view path) const {
  if (path.starts_with("name:")) return find(path.substr(5));
  if (path.starts_with("tag:")) return findWithTag(path.substr(4));
  // "/A[i]/..." counts same-named roots over the running scene, then the persistent one.
  return findPathInRoots({&active_->roots(), &persistent_->roots()}, path);
}

// Fixed hooks run before the physics step, and waiting sequences resume after it. The fixed clock
// advances last, so all three see the time at which the step began.
void Engine::fixedStep() {
  time_.inFixedStep = true;
  fixedUpdate_.each([](Component& c) { c.fixedUpdate(); });
  for (System* s : systems_) s->physicsStep(*this, time_.fixedDeltaTime);
  scheduler_.resumeFixedStep();
  time_.fixedTime += time_.fixedDeltaTime;
  time_.inFixedStep = false;
}

void Engine::drawGui() {
  gui_.each([](Component& c) { c.drawGui(); });
}

void Engine::frame(float unscaledDelta) {
  // A negative delta becomes 0, and a long stall is cut to the maximum.
  time_.unscaledDeltaTime = std::clamp(unscaledDelta, 0.0f, time_.maximumDeltaTime);
  time_.scaledDeltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.time += time_.scaledDeltaTime;
  time_.unscaledTime += time_.unscaledDeltaTime;
  ++time_.frameCount;
  scheduler_.setClocks(time_.time, time_.unscaledTime);

  for (System* s : systems_) s->pollInput(*this);

  // Starts run before the fixed steps so that new components can take part in them, and again
  // afterwards for those the steps brought in.
  runStarts();
  // Time left over carries to the next frame: with a 0.02 step, 0.05 runs two steps and keeps
  // 0.01.
  fixedAccumulator_ += time_.scaledDeltaTime;
  if (time_.fixedDeltaTime > 0) {  // a zero step would never catch up
    const double step = time_.fixedDeltaTime;
    // The cap counts the steps in one maximum frame; a time scale above 1 can owe more than that.
    const int maxSteps = static_cast<int>(std::ceil(time_.maximumDeltaTime / time_.fixedDeltaTime));
    // The small tolerance stops rounding error from pushing a step that is due into the next
    // frame.
    for (int steps = 0; fixedAccumulator_ + 1e-7 >= step; ++steps) {
      if (steps == maxSteps) {
        fixedAccumulator_ = 0;  // too far behind: drop the rest rather than spiral
        break;
      }
      fixedStep();
      fixedAccumulator_ -= step;
    }
  }

  runStarts();
  for (System* s : systems_) s->frameUpdate(*this, time_.scaledDeltaTime);
  update_.each([](Component& c) { c.update(); });
  // Sequences resume between update and lateUpdate, so late updates see the effects of both.
  scheduler_.resumeFrame(time_.time, time_.unscaledTime);

  lateUpdate_.each([](Component& c) { c.lateUpdate(); });

  for (System* s : systems_) s->draw(*this);

  endFrame();
}

// Removals come first so that compaction can drop the entries they vacated. Compaction moves
// entries, hence the accessor that lets each list rewrite its components' slots. Pending scene
// changes apply only after this, outside any walk of the lists.
void Engine::endFrame() {
  processRemovals();
  auto slotOf = [](int list) { return [list](Component& c) -> int32_t& { return c.listSlot_[list]; }; };
  update_.compact(slotOf(kUpdate));
  lateUpdate_.compact(slotOf(kLate));
  fixedUpdate_.compact(slotOf(kFixed));
  gui_.compact(slotOf(kGui));
  scenes_.applyPending();
  for (System* s : systems_) s->endFrame(*this);
}

}  // namespace bolt
