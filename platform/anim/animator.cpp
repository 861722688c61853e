/*
 * Plays one named state at a time: setUp resolves the states' clips and binds them to the rig,
 * enter switches state, and lateUpdate moves everything forward once a frame. That update advances
 * the clocks, sends clip events, takes at most one transition and then poses the model, in that
 * order. Play and the queries that read the current state go through ready, so they may come
 * before start. States are handled as indices into `states`, with `clips_` parallel to it and -1
 * meaning none.
 */
#include "platform/anim/animator.h"

#include <algorithm>

#include "platform/anim/clip_library.h"
#include "platform/core/engine.h"

namespace bolt::anim {

void Animator::ready() const {
  // Components are never const objects; the first query may come before start.
  if (!ready_) const_cast<Animator*>(this)->setUp();
}

void Animator::setUp() {
  ready_ = true;
  rig_.setRoot(object());
  ClipLibrary& library = ClipLibrary::of(engine());
  // A null entry means the state names no clip or its clip failed to load; such a state can still
  // be entered and shows the rest pose.
  clips_.assign(states.size(), nullptr);
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].clip.empty()) continue;
    auto clip = library.get(states[i].clip.path);
    if (!clip) {
      engine().log().print("{}: Animator state \"{}\" shows nothing: {}", object().path(), states[i].name, clip.error());
      continue;
    }
    clips_[i] = *clip;
    // Binding here records the rest poses before a clip has moved any part, and finds the parts
    // before lateUpdate sizes the rig's per-frame arrays.
    rig_.bind(*clip);
  }
  for (const AnimatorTransition& t : transitions)
    for (const std::string* name : {&t.from, &t.to})
      if (!name->empty() && *name != "*" && find(*name) < 0)
        engine().log().print("{}: Animator transition names no state \"{}\"", object().path(), *name);
  int first = defaultState.empty() ? 0 : find(defaultState);
  if (first < 0) {
    engine().log().print("{}: Animator has no default state \"{}\"; starting in the first", object().path(), defaultState);
    first = 0;
  }
  if (!states.empty()) enter(first);
  previous_ = {};
}

int Animator::find(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::enter(int s) {
  // Only one outgoing state is kept, so a change in mid-blend drops the older one.
  if (current_.state >= 0 && blendTime > 0) previous_ = current_;
  const auto clip = static_cast<size_t>(s) < clips_.size() ? clips_[static_cast<size_t>(s)] : nullptr;
  current_ = Playing{s, 0.0, -1.0, clip};
  fade_ = 0;
  ++entries_;
}

void Animator::Play(std::string_view name) {
  ready();
  const int s = find(name);
  if (s < 0) {
    engine().log().print("{}: Animator has no state \"{}\"", object().path(), name);
    return;
  }
  enter(s);
}

const AnimatorBool* Animator::findBool(std::string_view name) const {
  auto it = std::find_if(bools.begin(), bools.end(), [&](const AnimatorBool& b) { return b.name == name; });
  return it == bools.end() ? nullptr : &*it;
}

void Animator::SetBool(std::string_view name, bool value) {
  for (AnimatorBool& b : bools)
    if (b.name == name) {
      b.value = value;
      return;
    }
  // This may move the elements, so a pointer from findBool must not be kept across a SetBool.
  bools.push_back(AnimatorBool{std::string(name), value});
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorBool* b = findBool(name);
  return b && b->value;
}

std::string Animator::state() const {
  ready();
  const int s = current_.state;
  return s >= 0 && static_cast<size_t>(s) < states.size() ? states[static_cast<size_t>(s)].name : std::string();
}

float Animator::clipLength() const {
  ready();
  return current_.clip ? current_.clip->length : 0.0f;
}

float Animator::stateTime() const {
  ready();
  return static_cast<float>(current_.time);
}

float Animator::normalizedTime() const {
  ready();
  return current_.clip ? static_cast<float>(current_.time / current_.clip->length) : 1.0f;
}

// A named `from` may equal `to`, which restarts the state. An undeclared `when` reads false and so
// satisfies `is` = false, and a state without a clip counts as ended at once.
bool Animator::holds(const AnimatorTransition& t) const {
  const std::string now = state();
  if (t.from.empty() || t.from == "*") {
    if (t.to == now) return false;  // "any state" never re-enters the state it is in
  } else if (t.from != now) {
    return false;
  }
  if (!t.when.empty() && GetBool(t.when) != t.is) return false;
  // Frame times are float steps: 6 frames of 0.1 s may fall a hair short of a 0.6 s clip.
  return !t.atEnd || normalizedTime() >= 1.0f - 1e-6f;
}

void Animator::start() { ready(); }

void Animator::lateUpdate() {
  ready();
  if (current_.state < 0 || static_cast<size_t>(current_.state) >= states.size()) return;
  const float dt = engine().time().deltaTime() * speed;
  current_.time += dt * states[static_cast<size_t>(current_.state)].speed;
  if (previous_.state >= 0 && static_cast<size_t>(previous_.state) < states.size())
    previous_.time += dt * states[static_cast<size_t>(previous_.state)].speed;
  // The fade follows the animator's speed but not the state's: with blendTime 0.1 and speed 2, a
  // blend takes 0.05 s of game time.
  fade_ += dt;

  const uint32_t entries = entries_;
  if (current_.clip) {
    // The copy keeps the clip alive when an event handler calls Play, which replaces current_.
    const auto clip = current_.clip;
    const bool finished = fireEvents(*clip, current_.eventsAt, current_.time, object(), [&] { return entries_ == entries; });
    if (finished) current_.eventsAt = current_.time;
  }
  // Skipped when a handler has entered a state, so no transition overrides its Play in the same
  // frame.
  if (entries_ == entries)
    for (const AnimatorTransition& t : transitions) {
      const int to = find(t.to);
      if (to >= 0 && holds(t)) {
        enter(to);
        break;
      }
    }

  // A transition taken just above has set fade_ to 0, so this frame still shows the outgoing state
  // alone; with blendTime 0.1 and steps of 0.02 s the new one then gets 0.2, 0.4 and so on. Where
  // one side has no clip, its share goes to the rest pose.
  const float w = blendTime > 0 ? std::min(1.0f, fade_ / blendTime) : 1.0f;
  if (w >= 1.0f) previous_ = {};
  rig_.beginFrame();
  rig_.beginLayer();
  if (previous_.clip) rig_.add(*previous_.clip, rig_.bind(previous_.clip), previous_.time, 1.0f - w, nullptr);
  if (current_.clip) rig_.add(*current_.clip, rig_.bind(current_.clip), current_.time, w, nullptr);
  rig_.endLayer();
  rig_.apply();
}

void Animator::reflect() {
  Registry& r = Registry::get();
  r.record<AnimatorState>("AnimatorState")
      .field("name", &AnimatorState::name)
      .field("clip", &AnimatorState::clip)
      .field("speed", &AnimatorState::speed);
  r.record<AnimatorTransition>("AnimatorTransition")
      .field("from", &AnimatorTransition::from)
      .field("to", &AnimatorTransition::to)
      .field("when", &AnimatorTransition::when)
      .field("is", &AnimatorTransition::is)
      .field("atEnd", &AnimatorTransition::atEnd);
  r.record<AnimatorBool>("AnimatorBool").field("name", &AnimatorBool::name).field("value", &AnimatorBool::value);
  r.type<Animator>("Animator")
      .field("states", &Animator::states)
      .field("transitions", &Animator::transitions)
      .field("bools", &Animator::bools)
      .field("defaultState", &Animator::defaultState)
      .field("speed", &Animator::speed)
      .field("blendTime", &Animator::blendTime)
      .op("Play", &Animator::Play)
      .op("SetBool", &Animator::SetBool)
      .op("GetBool", &Animator::GetBool)
      .op("GetState", &Animator::state)
      .op("ClipLength", &Animator::clipLength)
      .op("NormalizedTime", &Animator::normalizedTime);
}

}  // namespace bolt::anim
