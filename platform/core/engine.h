#pragma once
// Engine: the object slot table, the scenes, the frame loop and the services.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/hook_list.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/sequence.h"
#include "platform/core/time.h"

namespace bolt {

class Engine;

/// A back-end that takes part in the frame: input, physics, rendering, the store commit.
/// Systems are owned elsewhere (usually as services) and registered in frame order.
class System {
 public:
  virtual ~System() = default;
  virtual void pollInput(Engine&) {}
  /// One fixed step of `dt` seconds; deliver trigger and collision events from here.
  virtual void physicsStep(Engine&, float /*dt*/) {}
  /// Once per frame after the fixed steps and the starts, before components' update; `dt` is
  /// the frame's scaled delta (navigation agents move here, so updates see where they are).
  virtual void frameUpdate(Engine&, float /*dt*/) {}
  virtual void draw(Engine&) {}
  virtual void endFrame(Engine&) {}
  /// Called before a scene's objects are torn down.
  virtual void sceneUnloading(Engine&, Scene&) {}
};

/// The running game world. One per process normally; tests make one per test.
/// All calls happen on the main loop.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine that handles resolve against; the most recently constructed live one. Only for
  /// code with no component, object or engine at hand (an ObjectRef, a progress key); the rest
  /// reach their engine through `Component::engine()` or `Object::engine()`.
  static Engine* current();
  /// `current()` for code that cannot go on without an engine: calling it with none alive is a
  /// programming error, reported naming `what` before the process aborts.
  static Engine& currentFor(std::string_view what);

  Time& time() { return time_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  Scheduler& sequences() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }

  // Services: one instance per type, owned by the engine
  /// The service of type S, or null when none is installed. For services a caller can do
  /// without (a window, the input layer); the rest use `require`.
  template <class S>
  S* service() const {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  /// Installs `s` as the service of type S, replacing any earlier one. Services are installed
  /// at start-up, before the first scene (app::installGameServices; the test fixture).
  template <class S>
  S& setService(std::shared_ptr<S> s) {
    S& ref = *s;
    services_[typeid(S)] = std::move(s);
    return ref;
  }
  /// Installs `s` as the service of type S and as a frame system. An earlier S leaves the frame
  /// and `s` takes its place in the system order (a test replacing a service of the game's set
  /// keeps the frame order); a first one joins at the end.
  template <class S>
  S& setSystemService(std::shared_ptr<S> s) {
    S* old = service<S>();
    S& ref = setService(std::move(s));
    replaceSystem(old, &ref);
    return ref;
  }
  /// The service of type S for code that cannot do without it. A missing one is a programming
  /// error: this asserts, naming the service (`name`) and the call that installs it
  /// (`install`). Where assertions are off it logs that once and answers a stand-in made by
  /// `standIn()`, kept apart from the services (`service<S>()` stays null), so the run goes on
  /// with a defined, harmless service instead of a null one.
  template <class S, class MakeStandIn>
  S& require(std::string_view name, std::string_view install, MakeStandIn&& standIn) {
    if (S* s = service<S>()) return *s;
    std::shared_ptr<void>& kept = standIns_[typeid(S)];
    if (!kept) {
      missingService(name, install);
      kept = std::shared_ptr<S>(standIn());
    }
    return *static_cast<S*>(kept.get());
  }
  /// As `require` for code whose outcome without the service is defined already (a web request
  /// that fails at once): asserts the same way, and where assertions are off logs once and
  /// answers null.
  template <class S>
  S* expect(std::string_view name, std::string_view install) {
    if (S* s = service<S>()) return s;
    if (standIns_.try_emplace(typeid(S)).second) missingService(name, install);
    return nullptr;
  }
  /// Lives exactly as long as the engine: caches that outlive an engine (a scene library's
  /// prototypes) compare it to tell a new engine at a reused address from the old one.
  std::weak_ptr<const void> lifetimeToken() const { return alive_; }
  void addSystem(System* s) { systems_.push_back(s); }
  void removeSystem(System* s);
  /// Puts `now` where `old` is in the frame order, or at the end when `old` is not a system.
  void replaceSystem(System* old, System* now);

  // Window focus
  using FocusListener = std::function<void(bool focused)>;
  /// Whether the game's window has the keyboard focus; true until told otherwise, so a run
  /// without a window counts as focused.
  bool windowFocused() const { return windowFocused_; }
  /// Reports a focus change (the app from the window's events, the driver from a command);
  /// every listener hears each real change once, in the order they joined.
  void setWindowFocused(bool focused);
  /// `listener` hears every focus change until `removeFocusListener` with the returned id.
  /// Listeners may join or leave while being called.
  uint64_t addFocusListener(FocusListener listener);
  void removeFocusListener(uint64_t id);

  // Scenes
  Scene& activeScene() { return *active_; }
  /// Objects that survive scene loads live here.
  Scene& persistentScene() { return *persistent_; }
  /// Template prototypes live here, dormant.
  Scene& assetScene() { return *assets_; }
  /// Moves a root object (and its children) to the persistent scene.
  void keepAlive(Object* o);

  // Objects
  /// A new active object in `scene` (default: the active scene), under `parent` when given.
  Object* create(std::string name, Object* parent = nullptr, Scene* scene = nullptr);
  Object* resolve(ObjectRef r) const;
  /// Removal happens at the end of the frame; until then the object is still there.
  void destroy(Object* o);
  /// Removes the object after `seconds` of scaled time.
  void destroyAfter(Object* o, float seconds);
  /// Removes the object and its children at once rather than at the end of the frame. Meant for
  /// objects no frame has seen yet (what a failed load built); live ones still get their hooks.
  void destroyNow(Object* o);
  /// Copies an object or template prototype with its children and registered fields;
  /// references inside the copied hierarchy point into the copy, outside ones are kept.
  Object* instantiate(const Object& source, Object* parent = nullptr);
  Object* instantiate(const Object& source, Vec3 position, Quat rotation, Object* parent = nullptr);
  /// As instantiate, into a given scene (a dormant one being built runs no hooks); `parent`,
  /// when given, must be in `target`. Position and rotation are world values; null keeps the source's local pose.
  Object* instantiateInto(Scene& target, const Object& source, Object* parent, const Vec3* position = nullptr,
                          const Quat* rotation = nullptr);

  // Lookups over the active and the persistent scene, in creation order
  Object* find(std::string_view name) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  /// Calls `visit(Object&)` on the objects findAllWithTag would list, in the same order,
  /// without gathering them first (for scans that run every step). `visit` must not create,
  /// remove at once or re-tag objects.
  template <class Visit>
  void forEachWithTag(std::string_view tag, Visit&& visit) const;
  /// "/A/B" from a root of the active or persistent scene, "name:X" or "tag:X".
  Object* findPath(std::string_view path) const;

  // The frame
  /// Runs one whole frame of `unscaledDelta` seconds in the documented order.
  void frame(float unscaledDelta);
  /// Components whose drawGui runs in the draw pass (the UI back-end calls them).
  void drawGui();

  /// Runs the pending component starts; exposed for tools that drive passes themselves.
  void runStarts();

 private:
  friend class Object;
  friend class Component;
  friend class SceneManager;

  struct Slot {
    std::unique_ptr<Object> object;
    uint32_t generation = 1;
  };

  void missingService(std::string_view name, std::string_view install);
  Object* allocate(std::string name, Scene& scene);
  void release(Object* o);
  void fixedStep();
  void endFrame();
  void processRemovals();
  void teardown(Object* o);
  Object* cloneTree(const Object& src, Object* parent, Scene& scene,
                    std::unordered_map<ObjectRef, ObjectRef>& map, std::vector<std::pair<const Object*, Object*>>& pairs);

  // lifecycle
  void objectActivated(Object& o);
  void objectDeactivated(Object& o);
  /// Runs `created` once, then the enable of a component that is enabled on an active object:
  /// what activation and `Object::add` both do for a component coming to life.
  void bringToLife(Component& c);
  /// Ends every sequence owned by one of `objects` (deactivation and removal both do).
  void stopSequencesOf(std::span<Object* const> objects);
  void componentActivated(Component& c);
  void componentDeactivated(Component& c);
  void joinLists(Component& c);
  void leaveLists(Component& c);
  void awaken(Object& root);
  bool hooksLive(const Object& o) const;
  std::unique_ptr<Scene> newScene(std::string name, bool dormant);
  void unloadScene(Scene& s);
  /// Moves the object and its children to another scene's indexes (not its root list).
  void moveSubtree(Object& o, Scene& to);
  /// Whether `destroy` was called on this very object (not only on one of its parents).
  bool removalRequested(const Object& o) const;
  /// Sets the pending-removal mark of the object and its children, except children removed themselves.
  void markPending(Object& o, bool pending);

  Time time_;
  Random random_;
  Log log_;
  Scheduler scheduler_;
  SceneManager scenes_{*this};
  // Before the services: a service leaving the list as it dies finds it still there.
  std::vector<std::pair<uint64_t, FocusListener>> focusListeners_;
  uint64_t nextFocusListener_ = 1;
  bool windowFocused_ = true;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> standIns_;
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
  std::vector<System*> systems_;

  std::vector<Slot> slots_{1};  // slot 0 unused so that a zero ref is null
  std::vector<uint32_t> freeSlots_;
  uint64_t nextSerial_ = 1;
  uint32_t nextComponentSerialSeed_ = 1;

  std::unique_ptr<Scene> active_, persistent_, assets_;
  HookList update_, lateUpdate_, fixedUpdate_, gui_;
  std::vector<ComponentHandle> pendingStart_;
  std::vector<ObjectRef> pendingRemoval_;
  std::vector<std::pair<ObjectRef, uint32_t>> pendingComponentRemoval_;
  double fixedAccumulator_ = 0;
  bool unloading_ = false;  // a scene's objects are being torn down
  Engine* previous_ = nullptr;
};

template <class Visit>
void Engine::forEachWithTag(std::string_view tag, Visit&& visit) const {
  auto visitActive = [&](Object* o) {
    if (o && o->activeInHierarchy()) visit(*o);
  };
  const Scene::Tagged running = active_->tagged(tag), kept = persistent_->tagged(tag);
  if (kept.objects.empty()) {
    for (Object* o : running.objects) visitActive(o);
    return;
  }
  size_t k = 0;
  for (size_t r = 0; r < running.objects.size(); ++r) {
    for (; k < kept.objects.size() && kept.serials[k] < running.serials[r]; ++k) visitActive(kept.objects[k]);
    visitActive(running.objects[r]);
  }
  for (; k < kept.objects.size(); ++k) visitActive(kept.objects[k]);
}

}  // namespace bolt
