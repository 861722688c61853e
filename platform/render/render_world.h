#pragma once
// RenderWorld: the enabled cameras, meshes, lights, particle systems and texts of an engine.
#include <vector>

#include "platform/core/engine.h"

namespace bolt::render {

class Camera;
class MeshRenderer;
class Light;
class RenderSettings;
class ParticleSystem;
class WorldText;

/// A dense list of components with O(1) removal; each member keeps its slot.
template <class T>
class Roster {
 public:
  void add(T* c, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back(c);
    slots_.push_back(&slot);
  }
  void remove(int& slot) {
    if (slot < 0) return;
    const size_t i = static_cast<size_t>(slot);
    items_[i] = items_.back();
    slots_[i] = slots_.back();
    *slots_[i] = slot;
    items_.pop_back();
    slots_.pop_back();
    slot = -1;
  }
  const std::vector<T*>& items() const { return items_; }
  size_t size() const { return items_.size(); }

 private:
  std::vector<T*> items_;
  std::vector<int*> slots_;
};

/// What the renderer walks each frame instead of the whole scene. Components join while they
/// are enabled in an active object (onEnable) and leave on onDisable, so a pointer here is
/// always a live, enabled component. An engine service installed with the renderer
/// (`render::install`), before any render component is enabled.
class RenderWorld {
 public:
  /// Installs the engine's render world unless it has one (`render::install` does).
  static RenderWorld& install(Engine& engine);
  /// The engine's render world; a missing one is a programming error (`Engine::require`).
  static RenderWorld& of(Engine& engine);

  Roster<Camera> cameras;
  Roster<MeshRenderer> meshes;
  Roster<Light> lights;
  Roster<RenderSettings> settings;
  Roster<ParticleSystem> particles;
  Roster<WorldText> texts;
};

}  // namespace bolt::render
