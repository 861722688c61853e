#pragma once
// Animator: the state-machine animation player (named states, booleans, transitions).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/anim/rig.h"
#include "platform/core/component.h"

namespace bolt::anim {

/// One state: its name (what the game plays), the clip it shows and how fast.
struct AnimatorState {
  std::string name;
  ClipRef clip;
  float speed = 1;
};

/// Leaves `from` (a state name, or "" / "*" for any other state) for `to` once the boolean
/// `when` reads `is` (no boolean: always) and, with `atEnd`, the clip has played a whole pass.
/// The first transition of the list that holds wins, at most one per frame.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string when;
  bool is = true;
  bool atEnd = false;
};

/// A boolean parameter and its value.
struct AnimatorBool {
  std::string name;
  bool value = false;
};

/// Plays one state at a time and blends into the next over `blendTime`. The state machine is
/// data (states, transitions, booleans from the scene file); the game drives it with Play and
/// SetBool. Runs in late update on scaled time, so everything the frame's updates asked for is
/// shown in the same frame and a frozen game (time scale 0) holds its pose. Clip events go to
/// this object's components. Headless runs pose the same transforms as windowed ones.
class Animator : public Component {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimatorBool> bools;
  /// The state entered at start; empty means the first of `states`.
  std::string defaultState;
  float speed = 1;
  /// Seconds a change of state takes to blend over; it changes the look only, never the state.
  float blendTime = 0.1f;

  /// Enters `state` from its beginning (also when it is the current one). Logs and keeps the
  /// current state when there is no state of that name.
  void Play(std::string_view state);
  /// Sets a boolean (a name the data does not declare is added); transitions read it from the next late update.
  void SetBool(std::string_view name, bool value);
  /// False for a boolean nobody declared or set.
  bool GetBool(std::string_view name) const;

  /// The current state's name; "" when the animator has no states.
  std::string state() const;
  bool isInState(std::string_view name) const { return state() == name; }
  /// Length in seconds of the clip the current state plays (at speed 1); 0 without a clip.
  float clipLength() const;
  /// Seconds spent in the current state, at the state's speed.
  float stateTime() const;
  /// stateTime / clipLength: 1 means one whole pass (it goes on past 1); 1 for a state without a clip.
  float normalizedTime() const;

  void start() override;
  void lateUpdate() override;

  static void reflect();

 private:
  struct Playing {
    int state = -1;
    double time = 0;
    double eventsAt = -1;  // events are sent up to here
    std::shared_ptr<const AnimClip> clip;
  };

  // The queries are const for callers, but the first one may have to set the machine up.
  void ready() const;
  void setUp();
  int find(std::string_view name) const;
  void enter(int state);
  bool holds(const AnimatorTransition& t) const;
  const AnimatorBool* findBool(std::string_view name) const;

  bool ready_ = false;
  std::vector<std::shared_ptr<const AnimClip>> clips_;  // per state
  Playing current_, previous_;
  float fade_ = 0;
  uint32_t entries_ = 0;  // bumped on every state entry: an event handler's Play ends that frame's events
  Rig rig_;
};

}  // namespace bolt::anim
