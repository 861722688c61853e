#pragma once
// EffectPool: keeps the copies of effect templates that special moves spawn and takes them
// back when their time is up, so a warm pool copies and frees nothing while a move plays.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/ref.h"
#include "platform/core/types.h"

namespace bolt {
class Engine;
class Object;
}  // namespace bolt

namespace bolt::combat {

/// A copy taken from the pool is active, placed, and counts as busy until `releaseAfter` has
/// run its time and `releaseDue` switches it off again; only then it is idle and reused.
/// Copies live in the running scene: when it unloads they are gone and the pool copies anew.
class EffectPool {
 public:
  /// An active copy of `effect` at the pose, reused when an idle one is at hand; null (with a
  /// log line) when the template cannot load.
  Object* take(Engine& engine, const TemplateRef& effect, Vec3 position, Quat rotation);
  /// Gives the copy of `effect` back `seconds` of scaled time from now; a copy the pool did not
  /// make is removed then instead.
  void releaseAfter(Engine& engine, const TemplateRef& effect, Object& copy, float seconds);
  /// Switches off every copy whose time is up; the owner calls it once per frame.
  void releaseDue(double now);

  size_t busyCount() const { return busy_.size(); }
  size_t idleCount() const;

 private:
  struct Kind {
    std::string path;
    ObjectRef prototype;
    std::vector<ObjectRef> idle;
  };
  struct Busy {
    ObjectRef copy;
    size_t kind;
    double due;
  };
  Kind* kindOf(Engine& engine, const TemplateRef& effect, size_t& index);

  std::vector<Kind> kinds_;
  std::vector<Busy> busy_;
};

}  // namespace bolt::combat
