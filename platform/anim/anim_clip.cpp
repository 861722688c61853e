/*
 * Turns the JSON text of a clip into an AnimClip, samples its curves and sends its events while it
 * plays. Loading runs from loadAnimationFile through parseAnimClip to Reader::clip, which hands
 * each part to track and each event to event; the first error ends the parse and comes back with
 * the JSON pointer of the bad value. Track::sample and fireEvents do no checking of their own.
 * They rely on what the parse has settled: key times that strictly rise, events sorted by time and
 * a length above zero.
 */
#include "platform/anim/anim_clip.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "platform/core/object.h"
#include "platform/data/file_reader.h"
#include "platform/data/scene_builder.h"

namespace bolt::anim {

namespace {

using data::Json;

constexpr float kMaxLength = 600.0f;
// A frame that covers more passes than this (a tiny looping clip, a huge step) fires the
// events of this many; nobody could tell them apart anyway.
constexpr int kMaxPassesPerStep = 64;
constexpr double kTimeSlack = 1e-6;

// clip() reads each of these except "comment", which has no effect on the result.
constexpr std::array<std::string_view, 7> kClipKeys{"length", "wrap", "pose", "amount", "tracks", "events", "comment"};
constexpr std::array<std::string_view, 3> kTrackKeys{"position", "rotation", "scale"};
constexpr std::array<std::string_view, 3> kEventKeys{"time", "op", "arg"};

// The error text for "/pose" in clip() spells these names out by hand, so a new row needs that
// text changed too. PoseKind::None has no row: a clip gets it by leaving "pose" out.
constexpr std::array<std::pair<std::string_view, PoseKind>, 9> kPoses{{{"idle", PoseKind::Idle},
                                                                        {"walk", PoseKind::Walk},
                                                                        {"run", PoseKind::Run},
                                                                        {"attack", PoseKind::Attack},
                                                                        {"victory", PoseKind::Victory},
                                                                        {"death", PoseKind::Death},
                                                                        {"hit", PoseKind::Hit},
                                                                        {"jump", PoseKind::Jump},
                                                                        {"pickup", PoseKind::PickUp}}};

/// Reads one clip file, naming it in every message.
class Reader : public data::FileReader {
 public:
  using FileReader::FileReader;

  /// `[x, y, z]`, or one number for all three when `uniform` allows it.
  Result<Vec3> vec3(const Json& j, const std::string& ptr, bool uniform) const {
    // One number fills all three components, so a scale of 2 means (2, 2, 2). Only scale curves
    // pass `uniform` as true; positions and rotations need the full array.
    if (uniform && j.is_number()) {
      auto v = number(j, ptr, -1e6f, 1e6f);
      if (!v) return Error{v.error()};
      return Vec3(*v);
    }
    if (!j.is_array() || j.size() != 3)
      return at(ptr, fmt::format("expected [x, y, z]{}, got {}", uniform ? " or one number" : "", j.dump()));
    Vec3 out(0);
    for (int i = 0; i < 3; ++i) {
      // The pointer goes down to the component: the third number of the first position key of ArmR
      // is reported as /tracks/ArmR/position/0/1/2.
      auto v = number(j[static_cast<size_t>(i)], fmt::format("{}/{}", ptr, i), -1e6f, 1e6f);
      if (!v) return Error{v.error()};
      out[i] = *v;
    }
    return out;
  }

  /// `[[time, value], ...]` with times rising.
  template <class Key, class Read>
  Result<std::vector<Key>> curve(const Json& j, const std::string& ptr, Read read) const {
    // An empty list is an error, so an empty vector in a Track can only mean that the curve was
    // left out. Track::sample depends on that.
    if (!j.is_array() || j.empty())
      return at(ptr, fmt::format("expected a list of [time, value] keys, got {}", data::describeValue(j)));
    std::vector<Key> keys;
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string kp = fmt::format("{}/{}", ptr, i);
      if (!j[i].is_array() || j[i].size() != 2) return at(kp, fmt::format("expected [time, value], got {}", j[i].dump()));
      auto t = number(j[i][0], kp + "/0", 0.0f, kMaxLength);
      if (!t) return Error{t.error()};
      // Equal times are refused as well as falling ones: with keys at 0, 0.5 and 0.5 the third is
      // an error. sampleCurve divides by the gap between two neighbouring keys, which would
      // otherwise be zero.
      if (!keys.empty() && *t <= keys.back().time)
        return at(kp + "/0", fmt::format("key times must rise: {} comes after {}", *t, keys.back().time));
      auto v = read(j[i][1], kp + "/1");
      if (!v) return Error{v.error()};
      keys.push_back(Key{*t, *v});
    }
    return keys;
  }

  Result<Track> track(const std::string& part, const Json& j, const std::string& ptr) const {
    if (auto r = keys(j, ptr, kTrackKeys, "a track"); !r) return Error{r.error()};
    if (part.empty()) return at(ptr, "a track needs a part name (\".\" is the animated object itself)");
    Track t{.part = part, .position = {}, .rotation = {}, .scale = {}};
    if (j.contains("position")) {
      auto c = curve<VecKey>(j["position"], ptr + "/position", [&](const Json& v, const std::string& p) { return vec3(v, p, false); });
      if (!c) return Error{c.error()};
      t.position = std::move(*c);
    }
    if (j.contains("rotation")) {
      auto c = curve<RotKey>(j["rotation"], ptr + "/rotation", [&](const Json& v, const std::string& p) -> Result<Quat> {
        // Angles become a quaternion at load, and sampling blends the quaternions, not the angles.
        // Keys at 0 and 360 degrees therefore describe the same orientation and give no spin; a
        // full turn needs keys in between, less than 180 degrees apart.
        auto e = vec3(v, p, false);
        if (!e) return Error{e.error()};
        return eulerDegrees(*e);
      });
      if (!c) return Error{c.error()};
      t.rotation = std::move(*c);
    }
    if (j.contains("scale")) {
      auto c = curve<VecKey>(j["scale"], ptr + "/scale", [&](const Json& v, const std::string& p) { return vec3(v, p, true); });
      if (!c) return Error{c.error()};
      t.scale = std::move(*c);
    }
    if (t.position.empty() && t.rotation.empty() && t.scale.empty())
      return at(ptr, "a track needs at least one of position, rotation, scale");
    return t;
  }

  Result<ClipEvent> event(const Json& j, const std::string& ptr, float length) const {
    if (auto r = keys(j, ptr, kEventKeys, "an event"); !r) return Error{r.error()};
    ClipEvent e;
    if (!j.contains("time")) return at(ptr, "an event needs a \"time\" in seconds");
    // Bounded by the clip's final length, so clip() has to settle the length before it reads
    // events.
    auto t = number(j["time"], ptr + "/time", 0.0f, length);
    if (!t) return Error{t.error()};
    e.time = *t;
    if (!j.contains("op") || !j["op"].is_string() || j["op"].get_ref<const std::string&>().empty())
      return at(ptr + "/op", "an event needs \"op\": the name of the operation to call");
    e.op = j["op"].get<std::string>();
    if (j.contains("arg")) {
      const Json& a = j["arg"];
      // An integer stays an int only if it survives the cast: 3 is kept as an int, while
      // 5000000000 does not fit and falls through to float. 3.0 is a float from the start, which
      // matters to an operation that tells the two apart.
      if (a.is_boolean()) e.arg = a.get<bool>();
      else if (a.is_number_integer() && a.get<int64_t>() == static_cast<int>(a.get<int64_t>())) e.arg = a.get<int>();
      else if (a.is_number()) e.arg = a.get<float>();
      else if (a.is_string()) e.arg = a.get<std::string>();
      else return at(ptr + "/arg", fmt::format("an event argument is a number, a string or true/false, got {}", data::describeValue(a)));
    }
    return e;
  }

  // The order of the sections matters: "pose" comes before "amount", which is refused without one;
  // "tracks" come before "length", which is checked against the last key or taken from it;
  // "length" comes before "events", whose times it bounds.
  Result<AnimClip> clip(const Json& j) const {
    if (auto r = keys(j, "", kClipKeys, "a clip definition"); !r) return Error{r.error()};
    AnimClip c;
    if (j.contains("wrap")) {
      const Json& w = j["wrap"];
      const std::string s = w.is_string() ? w.get<std::string>() : "";
      if (s == "once") c.wrap = Wrap::Once;
      else if (s == "loop") c.wrap = Wrap::Loop;
      else if (s == "clamp") c.wrap = Wrap::Clamp;
      else return at("/wrap", fmt::format("expected \"once\", \"loop\" or \"clamp\", got {}", w.dump()));
    }
    if (j.contains("pose")) {
      const Json& p = j["pose"];
      // The type test must come first in the condition, because get_ref throws on a value that is
      // not a string.
      auto found = std::find_if(kPoses.begin(), kPoses.end(),
                                [&](const auto& k) { return p.is_string() && k.first == p.get_ref<const std::string&>(); });
      if (found == kPoses.end())
        return at("/pose", fmt::format("expected one of idle, walk, run, attack, victory, death, hit, jump, pickup, got {}",
                                       p.dump()));
      c.pose = found->second;
    }
    if (j.contains("amount")) {
      if (c.pose == PoseKind::None) return at("/amount", "\"amount\" scales a \"pose\"; this clip has none");
      auto a = number(j["amount"], "/amount", 0.0f, 10.0f);
      if (!a) return Error{a.error()};
      c.amount = *a;
    }
    // The latest key time over all curves of all tracks. A position curve ending at 0.8 s and a
    // rotation curve ending at 1.2 s give 1.2, which becomes the length when the file states none.
    float lastKey = 0;
    if (j.contains("tracks")) {
      const Json& tracks = j["tracks"];
      if (!tracks.is_object() || tracks.empty())
        return at("/tracks", fmt::format("expected an object of part name -> curves, got {}", data::describeValue(tracks)));
      for (auto it = tracks.begin(); it != tracks.end(); ++it) {
        auto t = track(it.key(), it.value(), "/tracks/" + data::escapePointer(it.key()));
        if (!t) return Error{t.error()};
        for (const auto* keys : {&t->position, &t->scale})
          if (!keys->empty()) lastKey = std::max(lastKey, keys->back().time);
        if (!t->rotation.empty()) lastKey = std::max(lastKey, t->rotation.back().time);
        c.tracks.push_back(std::move(*t));
      }
    }
    if (j.contains("length")) {
      auto l = number(j["length"], "/length", 0.001f, kMaxLength);
      if (!l) return Error{l.error()};
      c.length = *l;
      if (lastKey > c.length) return at("/length", fmt::format("a key at {} s lies past the length {} s", lastKey, c.length));
    } else if (lastKey > 0) {
      // Keys that all sit at time 0 leave lastKey at 0 and give no length. Such a clip needs a
      // "length" or a "pose"; with only a pose it keeps the default length of 1 s.
      c.length = lastKey;
    } else if (c.pose == PoseKind::None) {
      return at("", "a clip needs a \"length\", a \"pose\" or keyed \"tracks\"");
    }
    if (j.contains("events")) {
      const Json& events = j["events"];
      if (!events.is_array()) return at("/events", fmt::format("expected a list of events, got {}", data::describeValue(events)));
      for (size_t i = 0; i < events.size(); ++i) {
        auto e = event(events[i], fmt::format("/events/{}", i), c.length);
        if (!e) return Error{e.error()};
        c.events.push_back(std::move(*e));
      }
      // The file may list events in any order. The sort is stable, so events with the same time
      // are sent in the order they were written.
      std::stable_sort(c.events.begin(), c.events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return c;
  }

 private:
};

// Needs at least one key. The two early returns hold the end values and also guarantee that
// upper_bound finds a key with another before it. With keys at 0, 0.5 and 2 and t = 0.8, hi is the
// key at 2, lo the one at 0.5, and the factor is 0.3 / 1.5 = 0.2.
template <class Key, class Mix>
auto sampleCurve(const std::vector<Key>& keys, float t, Mix mix) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  auto lo = hi - 1;
  return mix(lo->value, hi->value, (t - lo->time) / (hi->time - lo->time));
}

}  // namespace

// A curve that is missing leaves its part of the Offset at the default, which means the rest pose.
Offset Track::sample(float t) const {
  Offset o;
  auto lerp = [](Vec3 a, Vec3 b, float f) { return glm::mix(a, b, f); };
  if (!position.empty()) o.position = sampleCurve(position, t, lerp);
  if (!rotation.empty()) o.rotation = sampleCurve(rotation, t, [](Quat a, Quat b, float f) { return glm::slerp(a, b, f); });
  if (!scale.empty()) o.scale = sampleCurve(scale, t, lerp);
  return o;
}

// Folders are dropped, so "clip:hero/walk" and "clip:villain/walk" get the same name, and an
// Animation that lists both keeps only the first.
std::string clipName(std::string_view address) {
  if (address.starts_with("clip:")) address.remove_prefix(5);
  const size_t slash = address.rfind('/');
  return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

// The result's `address` is left empty, since the JSON does not carry it.
Result<AnimClip> parseAnimClip(const data::Json& json, std::string_view file) { return Reader(file).clip(json); }

Result<std::string> animationFileFor(std::string_view address) {
  constexpr std::string_view kPrefix = "clip:";
  if (!address.starts_with(kPrefix) || address.size() == kPrefix.size())
    return fail(fmt::format("\"{}\" is not a clip address (\"clip:name\")", address));
  const std::string_view name = address.substr(kPrefix.size());
  // Normalising folds ".." before the prefix test below: "clip:a/../b" gives animations/b.json and
  // passes, while "clip:../b" gives b.json and is refused.
  const std::string rel = std::filesystem::path("animations/" + std::string(name) + ".json").lexically_normal().generic_string();
  // A leading slash needs its own test because normalising would merge it into the prefix. A
  // backslash separates folders on some platforms only, so it is refused on all. 16 is the length
  // of "animations/.json", a path with no name in it.
  if (name.front() == '/' || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos ||
      !rel.starts_with("animations/") || rel.size() <= 16)
    return fail(fmt::format("\"{}\" names a file outside animations/", address));
  return rel;
}

Result<AnimClip> loadAnimationFile(const std::filesystem::path& full, const std::string& rel) {
  auto text = data::readTextFile(full, rel);
  if (!text) return Error{text.error()};
  auto json = data::parseJsonText(rel, *text);
  if (!json) return Error{json.error()};
  return parseAnimClip(*json, rel);
}

bool fireEvents(const AnimClip& clip, double from, double to, Object& target, const std::function<bool()>& keepGoing) {
  // A step of zero or backwards, as with a negative speed, sends nothing.
  if (clip.events.empty() || !(to > from)) return true;
  // Frame times are float steps: 6 frames of 0.1 s may fall a hair short of an event at 0.6 s.
  // Both ends move by the same slack, so consecutive steps still cover each moment once.
  from += kTimeSlack;
  to += kTimeSlack;
  const double length = clip.length;
  long first = 0, last = 0;
  if (clip.wrap == Wrap::Loop) {
    // A fresh run passes -1 as `from`, which would give a negative pass; the clamp starts at pass
    // 0, and an event at time 0 still lies after -1 and is sent. Clips that do not loop stay on
    // pass 0, so their events are not repeated however far the time runs on.
    first = std::max(0L, static_cast<long>(std::floor(from / length)));
    last = std::min(first + kMaxPassesPerStep - 1, static_cast<long>(std::floor(to / length)));
  }
  for (long pass = first; pass <= last; ++pass) {
    for (const ClipEvent& e : clip.events) {
      // Event time on the unwrapped clock. For a looping clip of 1 s with an event at 0.25 and a
      // step from 0.9 to 2.3, passes 0 to 2 give 0.25, 1.25 and 2.25; the first is already past,
      // the other two are sent.
      const double at = static_cast<double>(pass) * length + e.time;
      if (at <= from || at > to) continue;
      if (std::holds_alternative<std::monostate>(e.arg)) {
        target.sendMessage(e.op);
      } else {
        const Arg args[] = {e.arg};
        target.sendMessage(e.op, args);
      }
      if (!keepGoing()) return false;
    }
  }
  return true;
}

}  // namespace bolt::anim
