#pragma once
// The back-end side of audio: where voices are heard. The voice clock lives in AudioSystem,
// so whether a source is playing never depends on the back-end.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/audio/audio_clip.h"

namespace bolt::audio {

/// Names one playing sound; 0 is none.
using VoiceId = uint32_t;

/// How a voice should sound right now. `volume` is final (source volume, one-shot scale and
/// mute already applied).
struct VoiceMix {
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool paused = false;
  bool operator==(const VoiceMix&) const = default;
};

/// A device that plays voices. Called on the main loop only.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Starts `clip` from its beginning; the clip stays alive while the output holds it.
  virtual void start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceMix& mix) = 0;
  virtual void change(VoiceId id, const VoiceMix& mix) = 0;
  /// Silences the voice; also called for voices that ran out, so the output can let go.
  virtual void stop(VoiceId id) = 0;
  /// Holds or releases the whole mix (the window lost or regained focus).
  virtual void setPaused(bool paused) = 0;
};

/// Plays nothing and remembers what it would be playing, for headless runs and tests.
class NullOutput : public AudioOutput {
 public:
  void start(VoiceId id, std::shared_ptr<const AudioClip>, const VoiceMix& mix) override { voices[id] = mix; }
  void change(VoiceId id, const VoiceMix& mix) override { voices[id] = mix; }
  void stop(VoiceId id) override { voices.erase(id); }
  void setPaused(bool p) override { paused = p; }

  std::unordered_map<VoiceId, VoiceMix> voices;
  bool paused = false;
};

}  // namespace bolt::audio
