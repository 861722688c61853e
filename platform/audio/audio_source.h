#pragma once
// AudioSource: a component that plays clips on its object.
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/audio_system.h"
#include "platform/core/asset_ref.h"
#include "platform/core/component.h"

namespace bolt::audio {

/// Plays `clip` (looping or not) and any number of one-shots over it. Disabling the source or
/// its object stops it; enabling it again plays `clip` from the start when `playOnAwake` is
/// set, which is how the menu's music switch works. Field changes (volume, pitch, loop, mute)
/// reach playing voices within the frame's update pass.
class AudioSource : public Component {
 public:
  ClipRef clip;
  float volume = 1;
  /// Playback speed and pitch together; the clip lasts length / pitch.
  float pitch = 1;
  bool loop = false;
  /// Silent but still playing: the clock runs on, so unmuting resumes mid-clip.
  bool mute = false;
  bool playOnAwake = true;
  /// The player's volume control this source answers to: "music" or "effects" (anything else
  /// is logged and counts as effects). Read when a voice starts.
  std::string group = "effects";

  /// Plays `clip` from its start (restarting it when it was playing). Logs and does nothing
  /// when the source is disabled or the clip cannot be made.
  void Play();
  /// Stops `clip` and every one-shot.
  void Stop();
  /// Holds `clip` where it is; isPlaying reads false until UnPause.
  void Pause();
  void UnPause();
  /// Plays `c` once over whatever is playing, at volume × volumeScale; never loops.
  void PlayOneShot(const ClipRef& c, float volumeScale = 1.0f);
  /// `clip` or a one-shot is sounding (paused does not count).
  bool isPlaying() const;
  /// Seconds into `clip`'s current pass.
  float time() const;

  void onEnable() override;
  void onDisable() override;
  void update() override;
  void destroyed() override;

  static void reflect();

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  /// The fields one-shots follow, as last passed on to them.
  struct ShotMix {
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool operator==(const ShotMix&) const = default;
  };

  AudioSystem* system() const;
  VoiceMix mainMix() const;
  VoiceMix oneShotMix(float scale) const;
  bool startVoice(const ClipRef& c, const VoiceMix& mix, VoiceId& out, const char* what);
  void stopAll();
  VolumeGroup volumeGroup() const;
  /// PlayOneShot for scene bindings and the driver, which pass the clip as its address.
  void playOneShotAt(std::string address);

  VoiceId voice_ = 0;
  VoiceMix pushed_;
  bool paused_ = false;
  std::vector<OneShot> oneShots_;
  ShotMix pushedShots_;
};

}  // namespace bolt::audio
