#pragma once
// Animation: the clip player (play, cross-fade, queue, layers, speed, mixing transforms).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/anim/rig.h"
#include "platform/core/component.h"

namespace bolt::anim {

class Animation;

/// What PlayQueued waits for: nothing (start a copy at once) or every other state of the
/// layer having stopped.
enum class QueueMode { CompleteOthers, PlayNow };

/// The playback of one clip on an Animation, named after the clip ("walk" for "clip:walk").
/// Owned by its Animation; pointers stay valid while the Animation lives, except for queued
/// copies, which go when they stop.
class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const AnimClip& clip() const { return *clip_; }
  float length() const { return clip_->length; }

  /// Seconds played in this run, unwrapped (a looping state goes past its length).
  double time() const { return time_; }
  /// Moves the playhead; events between the old and the new time are skipped.
  void setTime(double t);
  float normalizedTime() const { return static_cast<float>(time_ / clip_->length); }
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }
  /// A higher layer overrides lower ones on the parts it moves, by its weight.
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }
  float weight() const { return weight_; }
  void setWeight(float w);
  Wrap wrap() const { return wrap_; }
  void setWrap(Wrap w) { wrap_ = w; }
  bool playing() const { return playing_; }

  /// From now on the clip moves only `part` (and, when recursive, what is below it), plus
  /// whatever other mixing transforms it has; with none it moves the whole model.
  void AddMixingTransform(Object* part, bool recursive = true);
  void RemoveMixingTransform(Object* part);

 private:
  friend class Animation;

  void begin();
  void halt();

  std::string name_;
  std::shared_ptr<const AnimClip> clip_;
  double time_ = 0;
  double eventsAt_ = -1;
  float speed_ = 1;
  int layer_ = 0;
  float weight_ = 1;
  Wrap wrap_ = Wrap::Once;
  bool playing_ = false;
  bool copy_ = false;     // a queued copy, gone once it stops
  bool waiting_ = false;  // a queued copy whose turn has not come
  float fadeTo_ = 1;
  float fadeRate_ = 0;  // weight per second towards fadeTo_; 0 when not fading
  bool stopWhenFaded_ = false;
  std::vector<MixingTransform> mixing_;
  std::vector<bool> mask_;
  size_t maskParts_ = 0;
  bool maskDirty_ = true;
};

/// Plays the clips it lists, each as a named AnimationState. Play starts a state and stops
/// the others on its layer; a state already playing goes on from where it is (Rewind starts
/// it over). Layers blend from the highest down, each over the parts its states move. Runs in
/// late update on scaled time; clip events go to this object's components.
class Animation : public Component {
 public:
  /// The default clip: played at start when `playAutomatically` is set.
  ClipRef clip;
  /// Every clip this player can play (the default one is added when it is not listed).
  std::vector<ClipRef> clips;
  bool playAutomatically = true;

  /// Plays the default clip; false when there is none.
  bool Play();
  /// Plays the named state (without blending); false, with a log line, when there is none.
  bool Play(std::string_view name);
  /// Fades the named state in over `fadeLength` seconds and the others of its layer out.
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  /// A copy of the named state that plays once the layer is free (or at once with PlayNow),
  /// then goes away; null when there is no such state.
  AnimationState* PlayQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
  /// Stops everything, queued copies included.
  void Stop();
  void Stop(std::string_view name);
  /// Starts the named state over from time 0.
  void Rewind(std::string_view name);
  /// The named state, or a queued copy of it, is playing.
  bool IsPlaying(std::string_view name) const;
  /// Anything is playing.
  bool isPlaying() const;
  /// The state of a clip by its name, for speed, layer, weight, wrap and mixing; null when none.
  AnimationState* state(std::string_view name);
  /// Queued copies still waiting for their turn.
  size_t queuedCount() const;

  void start() override;
  void lateUpdate() override;

  static void reflect();

 private:
  void ready();
  AnimationState* original(std::string_view name) const;
  AnimationState* copyOf(const AnimationState& s);
  void stopLayer(int layer, const AnimationState* except);
  bool layerBusy(int layer) const;
  void advance(AnimationState& s, float dt);
  void pose();
  bool playName(std::string name) { return Play(std::string_view(name)); }
  void crossFadeName(std::string name) { CrossFade(name); }
  void queueName(std::string name) { PlayQueued(name); }
  void stopAll() { Stop(); }

  bool ready_ = false;
  std::vector<std::unique_ptr<AnimationState>> states_;
  uint32_t changes_ = 0;  // bumped on every Play / Stop, so an event handler's change ends the pass
  Rig rig_;
};

}  // namespace bolt::anim
