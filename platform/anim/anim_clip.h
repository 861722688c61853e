#pragma once
// Animation clips as data: keyframed offsets of named parts, a procedural pose, and events,
// read from content/animations/<name>.json.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/registry.h"
#include "platform/core/result.h"
#include "platform/core/types.h"
#include "platform/data/value_json.h"

namespace bolt {
class Object;
}

namespace bolt::anim {

/// What happens at the end of a clip: stop (once), start again (loop), or hold the last pose.
enum class Wrap { Once, Loop, Clamp };

/// Moves generated from the clip's phase for the standard parts (see procedural_pose.h).
enum class PoseKind { None, Idle, Walk, Run, Attack, Victory, Death, Hit, Jump, PickUp };

/// How far a part is from its rest pose (its pose in the template): added to the rest
/// position, applied after the rest rotation, multiplying the rest scale.
struct Offset {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
};

struct VecKey {
  float time;
  Vec3 value;
};
struct RotKey {
  float time;
  Quat value;
};

/// The keyframed offsets of one part; each curve may be empty. Linear between keys
/// (spherical for rotations), held before the first key and after the last.
struct Track {
  std::string part;  ///< "ArmR", a path below the animated object ("Body/ArmR"), or "."
  std::vector<VecKey> position;
  std::vector<RotKey> rotation;
  std::vector<VecKey> scale;
  Offset sample(float t) const;
};

/// A named operation sent to the animated object's components (as sendMessage does) when a
/// pass of the clip reaches `time`.
struct ClipEvent {
  float time = 0;
  std::string op;
  Arg arg;
};

/// One clip, immutable once loaded and shared by every player that uses it.
struct AnimClip {
  std::string address;  ///< "clip:walk"
  float length = 1;
  Wrap wrap = Wrap::Once;
  PoseKind pose = PoseKind::None;
  /// Scales the procedural pose's angles and offsets.
  float amount = 1;
  std::vector<Track> tracks;
  std::vector<ClipEvent> events;  ///< by time
};

/// The state name players use for a clip: the address's last step ("clip:hero/walk" -> "walk").
std::string clipName(std::string_view address);
inline std::string clipName(const ClipRef& c) { return clipName(c.path); }

/// Reads a clip definition; messages read "file: /json/pointer: what is wrong".
Result<AnimClip> parseAnimClip(const data::Json& json, std::string_view file);
/// Where the definition of a clip address lives: "clip:walk" -> "animations/walk.json".
Result<std::string> animationFileFor(std::string_view address);
/// Reads and checks one definition file; `rel` names it in messages.
Result<AnimClip> loadAnimationFile(const std::filesystem::path& full, const std::string& rel);

/// Sends the events of `clip` whose time falls in (from, to] of the clip's unwrapped time
/// (for a looping clip, once in every pass covered) to `target`. Stops early, returning false,
/// when `keepGoing` says so after an event (its handler changed what plays).
bool fireEvents(const AnimClip& clip, double from, double to, Object& target, const std::function<bool()>& keepGoing);

}  // namespace bolt::anim
