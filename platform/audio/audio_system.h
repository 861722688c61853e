#pragma once
// AudioSystem: the engine's audio service. Keeps the clock of every voice (so headless and
// windowed runs agree on what is playing), the clip catalogue and the output back-end.
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "platform/audio/audio_output.h"
#include "platform/audio/clip_library.h"

namespace bolt {
class Engine;
}

namespace bolt::audio {

/// Which volume control a voice answers to: the music's, or the effects' (every other sound).
enum class VolumeGroup { Effects, Music };
inline constexpr int kVolumeGroups = 2;

/// Voices run on the engine's unscaled clock (a frozen game still sounds), minus the time the
/// window spent without focus (the engine's focus notification): a voice of a clip L seconds
/// long started at clock t plays until t + L / pitch, unless it loops. Lifetime: an engine
/// service; main loop only.
class AudioSystem {
 public:
  AudioSystem(Engine& engine, std::filesystem::path contentRoot, std::unique_ptr<AudioOutput> output);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// Installs (or replaces) the engine's audio service; sources use it from then on.
  static AudioSystem& install(Engine& engine, std::filesystem::path contentRoot, std::unique_ptr<AudioOutput> output);
  /// The engine's audio service; a missing one is a programming error (`Engine::require`; the
  /// stand-in plays nothing through a NullOutput).
  static AudioSystem& of(Engine& engine);

  ClipLibrary& clips() { return clips_; }
  AudioOutput& output() { return *output_; }

  /// Starts a voice at the beginning of `clip`; the output hears `mix` scaled by the group's volume.
  VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceMix& mix, VolumeGroup group = VolumeGroup::Effects);
  /// Still sounding: started, not stopped, not run out (a paused voice counts as playing).
  bool playing(VoiceId id) const;
  /// Seconds into the clip's current pass; 0 for a voice that is gone.
  double position(VoiceId id) const;
  /// New volume, pitch, loop or pause for a live voice. Turning loop off lets the current pass finish.
  void change(VoiceId id, const VoiceMix& mix);
  void stop(VoiceId id);
  /// Voices not yet stopped or swept (run-out ones go at the next play).
  size_t voiceCount() const { return voices_.size(); }

  /// The player's volume for a group, 0 to 1 (clamped; 1 at start). It scales what the output
  /// hears of every voice in the group, playing ones at once; sources and their fields keep
  /// their own values, so a muted or stopped source stays silent at any group volume.
  void setGroupVolume(VolumeGroup group, float volume);
  float groupVolume(VolumeGroup group) const { return groupVolume_[static_cast<int>(group)]; }

  /// Unfocused, the clock stops and the output holds the mix. Follows the engine's window
  /// focus from construction on.
  void setFocused(bool focused);
  bool focused() const { return focused_; }
  /// The voice clock in seconds.
  double clock() const;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceMix mix;
    VolumeGroup group = VolumeGroup::Effects;
    double played = 0;  ///< seconds of the clip consumed when `since` was read
    double since = 0;   ///< clock at that moment
  };

  double positionOf(const Voice& v, double now) const;
  bool runOut(const Voice& v, double now) const;
  void sweep();
  VoiceMix heard(const Voice& v) const;

  Engine& engine_;
  ClipLibrary clips_;
  std::unique_ptr<AudioOutput> output_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
  float groupVolume_[kVolumeGroups] = {1, 1};
  bool focused_ = true;
  uint64_t focusListener_ = 0;
  double unfocusedSince_ = 0;
  double unfocusedTotal_ = 0;
};

}  // namespace bolt::audio
