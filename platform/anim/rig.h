#pragma once
// Rig: the parts of a model that a player's clips move, their rest poses, and the per-frame
// blend of weighted, layered clip samples into their transforms.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/anim/procedural_pose.h"
#include "platform/core/ref.h"

namespace bolt::anim {

/// Limits a clip to part of a model: `root` and, when `recursive`, everything below it.
struct MixingTransform {
  ObjectRef root;
  bool recursive = true;
};

/// Owned by one player component. Parts are looked up below the root by name (depth first)
/// or by a relative path ("Body/ArmR", "." for the root), once per clip; a part's rest pose
/// is its local pose when it is first bound. Each frame: beginFrame, then per layer from the
/// highest down beginLayer / add ... / endLayer, then apply. A higher layer takes its weight
/// (up to all of it) first; lower layers share what is left; the rest pose fills the remainder.
class Rig {
 public:
  /// Slots of one clip's tracks and pose parts in this rig; -1 where the model has no such part.
  struct Binding {
    std::vector<int> tracks;
    std::array<int, kPosePartCount> pose{};
  };

  /// Starts over on a new model: forgets every part and binding.
  void setRoot(const Object& root);
  const Binding& bind(const std::shared_ptr<const AnimClip>& clip);
  size_t partCount() const { return parts_.size(); }
  /// Which slots `mixing` lets a clip move (all of them when it is empty).
  std::vector<bool> mask(const std::vector<MixingTransform>& mixing) const;

  void beginFrame();
  void beginLayer();
  /// Adds `clip` at `time` (its unwrapped time, wrapped here) with `weight`; `mask` may be null.
  void add(const AnimClip& clip, const Binding& binding, double time, float weight, const std::vector<bool>* mask);
  void endLayer();
  /// Writes rest pose ∘ blended offset to every bound part that still exists.
  void apply();

 private:
  struct Part {
    ObjectRef object;
    Vec3 restPosition;
    Quat restRotation;
    Vec3 restScale;
  };
  struct Sum {
    Vec3 position{0};
    Vec4 rotation{0};  // weighted quaternions, all in the identity's hemisphere
    Vec3 scale{0};     // weighted (scale - 1)
    float weight = 0;
  };

  int slotFor(std::string_view name);

  ObjectRef root_;
  std::vector<Part> parts_;
  std::unordered_map<std::string, int> slots_;
  std::unordered_map<const AnimClip*, std::pair<std::shared_ptr<const AnimClip>, Binding>> bindings_;
  std::vector<Sum> layer_, total_;
  std::vector<float> remaining_;
  std::vector<Offset> scratch_;
  std::vector<char> touched_;
};

/// The time inside the current pass of a clip for its unwrapped time.
float passTime(const AnimClip& clip, double time);

}  // namespace bolt::anim
