/*
 * Turns weighted clip samples into local transforms. bind resolves part names to slots, which
 * index `parts_` and all the per-frame arrays; add gathers one clip's offsets per slot and sums
 * them into the current layer, endLayer folds that layer into the total, and apply writes the
 * total on top of the rest poses. A clip must be bound before beginFrame, which sizes the arrays
 * to the parts known by then.
 */
#include "platform/anim/rig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace bolt::anim {

namespace {

// A child is tested before its own subtree and the first match wins, so of two parts with one name
// the earlier in depth-first order is moved. The root itself is reached only as ".".
Object* findPart(Object& root, std::string_view name) {
  if (name == ".") return &root;
  if (name.find('/') != std::string_view::npos || name.find('[') != std::string_view::npos) return root.findChild(name);
  for (Object* c : root.children()) {
    if (c->name() == name) return c;
    if (Object* below = findPart(*c, name)) return below;
  }
  return nullptr;
}

// The first offset for a slot overwrites what an earlier clip left in `scratch`, so only the
// `touched` flags need clearing between clips.
void addTo(std::vector<Offset>& scratch, std::vector<char>& touched, int slot, const Offset& o) {
  if (slot < 0) return;
  Offset& s = scratch[static_cast<size_t>(slot)];
  if (!touched[static_cast<size_t>(slot)]) {
    s = o;
    touched[static_cast<size_t>(slot)] = 1;
    return;
  }
  // A track on a posed part moves it further from where the pose put it.
  s.position += o.position;
  s.rotation = s.rotation * o.rotation;
  s.scale *= o.scale;
}

bool near(Vec3 a, Vec3 b) { return glm::all(glm::lessThanEqual(glm::abs(a - b), Vec3(1e-6f))); }
// q and -q are the same rotation, hence the absolute value.
bool near(Quat a, Quat b) { return std::fabs(glm::dot(a, b)) >= 1.0f - 1e-7f; }

}  // namespace

// For a clip of 1 s, time 2.5 gives 0.5 when it loops and 1 otherwise.
float passTime(const AnimClip& clip, double time) {
  if (time <= 0) return 0.0f;
  if (clip.wrap == Wrap::Loop) return static_cast<float>(std::fmod(time, static_cast<double>(clip.length)));
  return static_cast<float>(std::min(time, static_cast<double>(clip.length)));
}

void Rig::setRoot(const Object& root) {
  root_ = root.ref();
  parts_.clear();
  slots_.clear();
  bindings_.clear();
}

// Misses are remembered as -1 too, so a part added to the model later under that name stays
// unbound until setRoot.
int Rig::slotFor(std::string_view name) {
  if (auto it = slots_.find(std::string(name)); it != slots_.end()) return it->second;
  int slot = -1;
  if (Object* root = root_.get())
    if (Object* o = findPart(*root, name)) {
      // Two names for one object (a name and a path) share its slot and its rest pose.
      auto same = std::find_if(parts_.begin(), parts_.end(), [&](const Part& p) { return p.object == o->ref(); });
      if (same != parts_.end()) {
        slot = static_cast<int>(same - parts_.begin());
      } else {
        slot = static_cast<int>(parts_.size());
        parts_.push_back(Part{o->ref(), o->localPosition(), o->localRotation(), o->localScale()});
      }
    }
  slots_.emplace(std::string(name), slot);
  return slot;
}

// The map is keyed by address; holding the shared_ptr beside the binding keeps that address from
// being reused by another clip. The returned reference survives later inserts, until setRoot
// clears the map.
const Rig::Binding& Rig::bind(const std::shared_ptr<const AnimClip>& clip) {
  if (auto it = bindings_.find(clip.get()); it != bindings_.end()) return it->second.second;
  Binding b;
  for (const Track& t : clip->tracks) b.tracks.push_back(slotFor(t.part));
  // 0 is a valid slot, so unused pose parts must be marked -1.
  b.pose.fill(-1);
  if (clip->pose != PoseKind::None)
    for (size_t i = 0; i < kPosePartCount; ++i) b.pose[i] = slotFor(kPosePartNames[i]);
  return bindings_.emplace(clip.get(), std::make_pair(clip, std::move(b))).first->second.second;
}

std::vector<bool> Rig::mask(const std::vector<MixingTransform>& mixing) const {
  std::vector<bool> out(parts_.size(), mixing.empty());
  if (mixing.empty()) return out;
  for (size_t i = 0; i < parts_.size(); ++i) {
    const Object* part = parts_[i].object.get();
    if (!part) continue;
    for (const MixingTransform& m : mixing) {
      const Object* root = m.root.get();
      if (root && (part == root || (m.recursive && part->isChildOf(*root)))) out[i] = true;
    }
  }
  return out;
}

void Rig::beginFrame() {
  total_.assign(parts_.size(), Sum{});
  layer_.assign(parts_.size(), Sum{});
  remaining_.assign(parts_.size(), 1.0f);
  scratch_.resize(parts_.size());
  touched_.resize(parts_.size());
}

void Rig::beginLayer() { std::fill(layer_.begin(), layer_.end(), Sum{}); }

void Rig::add(const AnimClip& clip, const Binding& binding, double time, float weight, const std::vector<bool>* mask) {
  if (weight <= 0) return;
  const float t = passTime(clip, time);
  std::fill(touched_.begin(), touched_.end(), 0);
  if (clip.pose != PoseKind::None) {
    const PoseOffsets pose = proceduralPose(clip.pose, t / clip.length, clip.amount);
    for (size_t i = 0; i < kPosePartCount; ++i) addTo(scratch_, touched_, binding.pose[i], pose[i]);
  }
  for (size_t i = 0; i < clip.tracks.size(); ++i) addTo(scratch_, touched_, binding.tracks[i], clip.tracks[i].sample(t));
  for (size_t s = 0; s < parts_.size(); ++s) {
    if (!touched_[s] || (mask && s < mask->size() && !(*mask)[s])) continue;
    const Offset& o = scratch_[s];
    Quat q = o.rotation;
    // Both signs mean the same rotation, but summing opposite ones would cancel out; w >= 0 also
    // matches the identity that apply mixes in.
    if (q.w < 0) q = -q;
    Sum& sum = layer_[s];
    sum.position += weight * o.position;
    sum.rotation += weight * Vec4(q.x, q.y, q.z, q.w);
    // Summing the difference from 1 lets missing weight count as unscaled: scale 3 at weight 0.5
    // adds 1, giving 2.
    sum.scale += weight * (o.scale - Vec3(1));
    sum.weight += weight;
  }
}

void Rig::endLayer() {
  for (size_t s = 0; s < parts_.size(); ++s) {
    const Sum& l = layer_[s];
    if (l.weight <= 0 || remaining_[s] <= 0) continue;
    const float share = remaining_[s] * (l.weight > 1 ? 1.0f / l.weight : 1.0f);
    total_[s].position += share * l.position;
    total_[s].rotation += share * l.rotation;
    total_[s].scale += share * l.scale;
    remaining_[s] *= 1.0f - std::min(l.weight, 1.0f);
  }
}

void Rig::apply() {
  for (size_t s = 0; s < parts_.size() && s < total_.size(); ++s) {
    Object* o = parts_[s].object.get();
    if (!o) continue;
    const Sum& t = total_[s];
    // The share no layer took counts as the identity rotation, which pulls the result towards the
    // rest pose.
    const Vec4 r = t.rotation + Vec4(0, 0, 0, remaining_[s]);
    const Quat q = glm::length(r) > 1e-6f ? glm::normalize(Quat(r.w, r.x, r.y, r.z)) : Quat(1, 0, 0, 0);
    const Part& p = parts_[s];
    // Built from the rest pose and not from the current transform, so offsets do not pile up from
    // frame to frame.
    const Vec3 position = p.restPosition + t.position;
    const Quat rotation = glm::normalize(p.restRotation * q);
    const Vec3 scale = p.restScale * (Vec3(1) + t.scale);
    // Unchanged parts keep their transform version, so nothing downstream redoes work for them.
    if (!near(o->localPosition(), position)) o->setLocalPosition(position);
    if (!near(o->localRotation(), rotation)) o->setLocalRotation(rotation);
    if (!near(o->localScale(), scale)) o->setLocalScale(scale);
  }
}

}  // namespace bolt::anim
