#pragma once
// The SDL2_mixer back-end: voices on mixer channels, clips turned into chunks from memory.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/core/result.h"

namespace bolt::audio {

/// Plays voices through the default audio device. SDL_mixer has one device per process, so
/// there is at most one of these at a time. Pitch is applied by resampling the chunk when a
/// voice starts; a pitch change on a voice already playing is heard from its next start.
/// Voices beyond the channel count stay silent (their clock still runs in AudioSystem).
class SdlMixerOutput : public AudioOutput {
 public:
  /// Opens the device (SDL's audio subsystem, SDL_mixer at 44.1 kHz); fails with SDL's reason.
  static Result<std::unique_ptr<SdlMixerOutput>> open(int channels = 32);
  ~SdlMixerOutput() override;
  SdlMixerOutput(const SdlMixerOutput&) = delete;
  SdlMixerOutput& operator=(const SdlMixerOutput&) = delete;

  void start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceMix& mix) override;
  void change(VoiceId id, const VoiceMix& mix) override;
  void stop(VoiceId id) override;
  void setPaused(bool paused) override;

  /// The mixer channel a voice sounds on; -1 when it has none (no free channel, or it ended).
  int channelOf(VoiceId id) const;

 private:
  explicit SdlMixerOutput(int channels);
  Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
  void applyPause(int channel, const VoiceMix& mix);

  struct Chunk {
    std::shared_ptr<const AudioClip> clip;  // keeps the key's pointer valid
    Mix_Chunk* chunk = nullptr;
  };
  std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
  std::vector<VoiceId> owner_;  // per channel
  struct Playing {
    int channel;
    VoiceMix mix;
  };
  std::unordered_map<VoiceId, Playing> voices_;
  bool paused_ = false;
};

}  // namespace bolt::audio
