/*
 * Keeps a list of playback states and turns them into one pose of the model per frame. Play,
 * CrossFade, PlayQueued and Stop only change those states; the model moves in lateUpdate, which
 * advances playing states, starts queued copies, drops finished ones and then poses the rig.
 * ready() builds the states once, on first need. The counter changes_ links the two sides: the
 * calls bump it, and advance watches it while event handlers run.
 */
#include "platform/anim/animation.h"

#include <algorithm>

#include "platform/anim/clip_library.h"
#include "platform/core/engine.h"

namespace bolt::anim {

// eventsAt_ is where the next event range starts, and that start is excluded, so an event exactly
// at `t` is skipped too.
void AnimationState::setTime(double t) {
  time_ = t;
  eventsAt_ = t;
}

// Ends a fade at the given weight. A state that CrossFade was fading out then plays on, because
// advance looks at stopWhenFaded_ only during a fade.
void AnimationState::setWeight(float w) {
  weight_ = std::max(0.0f, w);
  fadeRate_ = 0;
}

void AnimationState::AddMixingTransform(Object* part, bool recursive) {
  if (!part) return;
  mixing_.push_back(MixingTransform{part->ref(), recursive});
  maskDirty_ = true;
}

// Removes every entry for the part, even if it was added twice. Once the list is empty, pose()
// passes no mask and the clip moves the whole model again.
void AnimationState::RemoveMixingTransform(Object* part) {
  if (!part) return;
  std::erase_if(mixing_, [&](const MixingTransform& m) { return m.root == part->ref(); });
  maskDirty_ = true;
}

// eventsAt_ starts below zero so that an event at time 0 falls inside the first range. Weight and
// fade are left alone; callers set them.
void AnimationState::begin() {
  playing_ = true;
  waiting_ = false;
  time_ = 0;
  eventsAt_ = -1;
}

void AnimationState::halt() {
  playing_ = false;
  waiting_ = false;
  time_ = 0;
  eventsAt_ = -1;
  fadeRate_ = 0;
  stopWhenFaded_ = false;
}

// Runs once, so changes to `clip` or `clips` after the first call have no effect. A clip that
// fails to load is logged and left out, and the others still play.
void Animation::ready() {
  if (ready_) return;
  ready_ = true;
  rig_.setRoot(object());
  std::vector<ClipRef> all = clips;
  // The default clip goes last, so when names clash a listed clip wins.
  if (!clip.empty() && std::find(all.begin(), all.end(), clip) == all.end()) all.push_back(clip);
  ClipLibrary& library = ClipLibrary::of(engine());
  for (const ClipRef& ref : all) {
    if (ref.empty()) continue;
    auto c = library.get(ref.path);
    if (!c) {
      engine().log().print("{}: Animation cannot use {}: {}", object().path(), ref.path, c.error());
      continue;
    }
    const std::string name = clipName(ref);
    if (original(name)) {
      engine().log().print("{}: Animation already has a clip called \"{}\"; {} is left out", object().path(), name, ref.path);
      continue;
    }
    auto s = std::make_unique<AnimationState>();
    s->name_ = name;
    s->clip_ = *c;
    s->wrap_ = (*c)->wrap;
    rig_.bind(*c);
    states_.push_back(std::move(s));
  }
}

AnimationState* Animation::original(std::string_view name) const {
  for (const auto& s : states_)
    if (!s->copy_ && s->name_ == name) return s.get();
  return nullptr;
}

AnimationState* Animation::state(std::string_view name) {
  ready();
  return original(name);
}

// Takes the settings as they are now; later changes to the original do not reach the copy. Weight
// is not copied and starts at 1. The list holds pointers, so growing it leaves existing states
// where they are.
AnimationState* Animation::copyOf(const AnimationState& s) {
  auto c = std::make_unique<AnimationState>();
  c->name_ = s.name_;
  c->clip_ = s.clip_;
  c->speed_ = s.speed_;
  c->layer_ = s.layer_;
  c->wrap_ = s.wrap_;
  c->mixing_ = s.mixing_;
  c->copy_ = true;
  states_.push_back(std::move(c));
  return states_.back().get();
}

void Animation::stopLayer(int layer, const AnimationState* except) {
  for (auto& s : states_)
    if (s.get() != except && s->layer_ == layer && s->playing_) s->halt();
}

bool Animation::layerBusy(int layer) const {
  return std::any_of(states_.begin(), states_.end(), [&](const auto& s) { return s->playing_ && s->layer_ == layer; });
}

bool Animation::Play() {
  if (clip.empty()) return false;
  return Play(clipName(clip));
}

bool Animation::Play(std::string_view name) {
  ready();
  AnimationState* s = original(name);
  if (!s) {
    engine().log().print("{}: Animation has no clip \"{}\"", object().path(), name);
    return false;
  }
  stopLayer(s->layer_, s);
  if (!s->playing_) s->begin();
  // Play drops any fade and resets the weight, so a weight set by hand must be set after it.
  s->weight_ = 1;
  s->fadeRate_ = 0;
  s->stopWhenFaded_ = false;
  ++changes_;
  return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  if (fadeLength <= 0) {
    Play(name);
    return;
  }
  ready();
  AnimationState* s = original(name);
  if (!s) {
    engine().log().print("{}: Animation has no clip \"{}\"", object().path(), name);
    return;
  }
  // The rate is for a full 0 to 1 change: 0.5 s gives 2 per second, and a state already at weight
  // 0.5 gets there in 0.25 s.
  const float rate = 1.0f / fadeLength;
  for (auto& other : states_)
    if (other.get() != s && other->layer_ == s->layer_ && other->playing_) {
      other->fadeTo_ = 0;
      other->fadeRate_ = rate;
      other->stopWhenFaded_ = true;
    }
  // A state that is already playing keeps its time and fades from its current weight, so reversing
  // a cross-fade halfway does not jump.
  if (!s->playing_) {
    s->begin();
    s->weight_ = 0;
  }
  s->fadeTo_ = 1;
  s->fadeRate_ = rate;
  s->stopWhenFaded_ = false;
  ++changes_;
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode mode) {
  ready();
  const AnimationState* s = original(name);
  if (!s) {
    engine().log().print("{}: Animation has no clip \"{}\" to queue", object().path(), name);
    return nullptr;
  }
  AnimationState* c = copyOf(*s);
  // PlayNow does not stop the rest of the layer; the copy blends with what is playing there.
  if (mode == QueueMode::PlayNow) c->begin();
  else c->waiting_ = true;
  ++changes_;
  return c;
}

void Animation::Stop() {
  for (auto& s : states_) s->halt();
  ++changes_;
}

void Animation::Stop(std::string_view name) {
  for (auto& s : states_)
    if (s->name_ == name) s->halt();
  ++changes_;
}

void Animation::Rewind(std::string_view name) {
  for (auto& s : states_)
    if (s->name_ == name && s->playing_) s->begin();
  ++changes_;
}

bool Animation::IsPlaying(std::string_view name) const {
  return std::any_of(states_.begin(), states_.end(), [&](const auto& s) { return s->playing_ && s->name_ == name; });
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->playing_; });
}

size_t Animation::queuedCount() const {
  return static_cast<size_t>(std::count_if(states_.begin(), states_.end(), [](const auto& s) { return s->waiting_; }));
}

void Animation::start() {
  ready();
  if (playAutomatically && !clip.empty()) Play();
}

void Animation::advance(AnimationState& s, float dt) {
  s.time_ += static_cast<double>(dt * s.speed_);
  if (s.fadeRate_ > 0) {
    const float step = s.fadeRate_ * dt;
    // The clamp lands exactly on fadeTo_, which is what makes the equality test below work. With
    // weight 0.9, rate 2 and dt 0.1 the sum is 1.1, cut to 1.
    s.weight_ = s.weight_ < s.fadeTo_ ? std::min(s.fadeTo_, s.weight_ + step) : std::max(s.fadeTo_, s.weight_ - step);
    if (s.weight_ == s.fadeTo_) {
      s.fadeRate_ = 0;
      if (s.stopWhenFaded_) {
        s.halt();
        return;
      }
    }
  }
  const uint32_t mark = changes_;
  const auto played = s.clip_;
  if (fireEvents(*played, s.eventsAt_, s.time_, object(), [&] { return changes_ == mark && s.playing_; }))
    s.eventsAt_ = s.time_;
  // Frame times are float steps: 5 frames of 0.1 s may fall a hair short of a 0.5 s clip.
  if (s.playing_ && s.wrap_ == Wrap::Once && s.time_ >= played->length - 1e-6) s.halt();
}

void Animation::pose() {
  std::vector<AnimationState*> live;
  for (auto& s : states_)
    if (s->playing_ && s->weight_ > 0) live.push_back(s.get());
  std::stable_sort(live.begin(), live.end(), [](const AnimationState* a, const AnimationState* b) { return a->layer_ > b->layer_; });
  rig_.beginFrame();
  for (size_t i = 0; i < live.size();) {
    const int layer = live[i]->layer_;
    rig_.beginLayer();
    // Takes in all states of one layer. It runs at least once per outer pass, and it is what moves
    // `i` on.
    for (; i < live.size() && live[i]->layer_ == layer; ++i) {
      AnimationState& s = *live[i];
      const std::vector<bool>* mask = nullptr;
      if (!s.mixing_.empty()) {
        // The mask is cached, and rebuilt when the mixing transforms change or the rig has a
        // different number of parts than when it was made.
        if (s.maskDirty_ || s.maskParts_ != rig_.partCount()) {
          s.mask_ = rig_.mask(s.mixing_);
          s.maskParts_ = rig_.partCount();
          s.maskDirty_ = false;
        }
        mask = &s.mask_;
      }
      rig_.add(*s.clip_, rig_.bind(s.clip_), s.time_, s.weight_, mask);
    }
    rig_.endLayer();
  }
  rig_.apply();
}

void Animation::lateUpdate() {
  ready();
  const float dt = engine().time().deltaTime();
  // By index: an event handler may queue copies, which appends to the list.
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i]->playing_) advance(*states_[i], dt);
  // Runs after the advance, so a copy starts in the same frame its predecessor ends and no frame
  // is left without a pose. Starting one makes the layer busy, so copies queued on one layer play
  // in turn. A looping or clamped state does not end by itself and holds them back until it is
  // stopped.
  for (auto& s : states_)
    if (s->waiting_ && !layerBusy(s->layer_)) s->begin();
  // The only place where states are destroyed; pointers from PlayQueued end here. It must stay
  // outside the advance loop, which holds references to states.
  std::erase_if(states_, [](const auto& s) { return s->copy_ && !s->playing_ && !s->waiting_; });
  pose();
}

void Animation::reflect() {
  Registry::get()
      .type<Animation>("Animation")
      .field("clip", &Animation::clip)
      .field("clips", &Animation::clips)
      .field("playAutomatically", &Animation::playAutomatically)
      .op("Play", &Animation::playName)
      .op("CrossFade", &Animation::crossFadeName)
      .op("PlayQueued", &Animation::queueName)
      .op("Stop", &Animation::stopAll)
      .op("IsPlaying", &Animation::IsPlaying);
}

}  // namespace bolt::anim
